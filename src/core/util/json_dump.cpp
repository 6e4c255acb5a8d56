#include "util/json_dump.hpp"

#include <nlohmann/json.hpp>

namespace pebble {
namespace {

using Json = nlohmann::ordered_json;

constexpr unsigned kIndent = 4;

Json::error_handler_t error_handler(JsonForm form) {
    return form == JsonForm::log ? Json::error_handler_t::strict : Json::error_handler_t::replace;
}

}  // namespace

// The serializer appends to the output's pending text, which stays the same string object
// between blocks.
JsonWriter::JsonWriter(TextOutput& out, JsonForm form)
    : out_(out),
      form_(form),
      serializer_(nlohmann::detail::output_adapter<char, std::string>(out.pending()), ' ', error_handler(form)) {}

void JsonWriter::indent(std::size_t depth) { out_.pending().append(depth * kIndent, ' '); }

void JsonWriter::next_item() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (form_ == JsonForm::log) {
        out_.pending() += level.any ? ",\n" : "\n";
        indent(levels_.size());
    } else if (level.any) {
        out_.pending() += ',';
    }
    level.any = true;
}

void JsonWriter::open(bool object) {
    next_item();
    out_.pending() += object ? '{' : '[';
    levels_.push_back({object});
}

void JsonWriter::open_object() { open(true); }

void JsonWriter::open_array() { open(false); }

void JsonWriter::close() {
    const Level level = levels_.back();
    levels_.pop_back();
    // An empty one is "{}" or "[]" in both forms, as the dump writes it.
    if (form_ == JsonForm::log && level.any) {
        out_.pending() += '\n';
        indent(levels_.size());
    }
    out_.write(level.object ? '}' : ']');
}

void JsonWriter::key(std::string_view name) {
    next_item();
    text_.get_ref<std::string&>().assign(name);
    serializer_.dump(text_, false, form_ == JsonForm::log, 0);
    out_.pending() += form_ == JsonForm::log ? ": " : ":";
    after_key_ = true;
}

void JsonWriter::value(const Json& value) {
    next_item();
    const bool log = form_ == JsonForm::log;
    const bool pretty = log;
    const bool ensure_ascii = log;
    serializer_.dump(value, pretty, ensure_ascii, kIndent, static_cast<unsigned>(levels_.size() * kIndent));
    out_.piece_done();
}

void JsonWriter::text(std::string_view text) {
    text_.get_ref<std::string&>().assign(text);
    value(text_);
}

void JsonWriter::text_list(const std::vector<std::string>& list) {
    open_array();
    for (const std::string& text : list) this->text(text);
    close();
}

}  // namespace pebble
