/*
 * Builds JSON text piece by piece, so that the stop callback runs between pieces instead of
 * waiting for one dump of the whole document. Both functions frame the top object by hand and
 * leave keys and values to the library's dump. Whatever stop throws passes straight through, and
 * the partial text is dropped.
 */
#include "util/json_dump.hpp"

#include <nlohmann/json.hpp>

namespace pebble {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kIndent = 4;

// Invalid UTF-8 in a string becomes the replacement character; pretty_json_text keeps the
// library's default handler, which throws on it.
std::string compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::string pretty_json_text(const Json& document, const StopCheck& stop) {
    // An empty object has to come out as {}, which the line breaks added below would spoil.
    if (!document.is_object() || document.empty()) return document.dump(kIndent, ' ', true);
    const std::string indent(kIndent, ' ');
    std::string text = "{\n";
    for (auto member = document.begin(); member != document.end(); ++member) {
        if (stop) stop();
        if (member != document.begin()) text += ",\n";
        text += indent + Json(member.key()).dump(kIndent, ' ', true) + ": ";
        // One level deeper: every line after the first moves in by one step. A line break can
        // only be the dump's own, as strings hold theirs escaped.
        for (const char c : member.value().dump(kIndent, ' ', true)) {
            text += c;
            if (c == '\n') text += indent;
        }
    }
    return text + "\n}";
}

std::string compact_json_text(const Json& document, const StopCheck& stop) {
    if (!document.is_object()) return compact(document);
    std::string text = "{";
    for (auto member = document.begin(); member != document.end(); ++member) {
        if (stop) stop();
        if (member != document.begin()) text += ",";
        text += compact(Json(member.key())) + ":";
        if (!member.value().is_array()) {
            text += compact(member.value());
            continue;
        }
        // Elements are dumped singly so that stop also runs within a long array; an empty one
        // still gives [].
        text += "[";
        for (auto element = member.value().begin(); element != member.value().end(); ++element) {
            if (stop) stop();
            if (element != member.value().begin()) text += ",";
            text += compact(*element);
        }
        text += "]";
    }
    return text + "}";
}

}  // namespace pebble
