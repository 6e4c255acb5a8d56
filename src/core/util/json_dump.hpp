#pragma once

#include <string>
#include <string_view>
#include <vector>

// The whole library: the writer keeps a serializer, which only the full header declares; only
// the sources that write reports include this header.
#include <nlohmann/json.hpp>

#include "util/text_output.hpp"

namespace pebble {

// The two forms the reports are written in.
enum class JsonForm {
    log,   // `dump(4, ' ', true)`: four-space indent, non-ASCII as \u escapes, invalid UTF-8 refused
    page,  // `dump(-1, ' ', false, replace)`: compact, UTF-8 kept, invalid bytes as U+FFFD
};

// Writes one JSON document into a text output as it is made: the caller gives the structure
// (objects, arrays, keys) piece by piece and each value inside it whole, so the document never
// exists in memory. The text is exactly what one dump of the whole document in that form gives.
class JsonWriter {
public:
    JsonWriter(TextOutput& out, JsonForm form);

    void open_object();
    void open_array();
    // Closes the innermost open object or array.
    void close();
    // The key of the next member of the open object; its value follows.
    void key(std::string_view name);
    void value(const nlohmann::ordered_json& value);
    // The same as value(text) and value(list), without making a JSON value of them.
    void text(std::string_view text);
    void text_list(const std::vector<std::string>& list);

private:
    struct Level {
        bool object;
        bool any = false;
    };

    // The separator and indent before a member or element of the open level.
    void next_item();
    void indent(std::size_t depth);
    void open(bool object);

    TextOutput& out_;
    JsonForm form_;
    nlohmann::detail::serializer<nlohmann::ordered_json> serializer_;
    std::vector<Level> levels_;
    bool after_key_ = false;
    nlohmann::ordered_json text_ = "";  // each key and text in turn, in one string
};

}  // namespace pebble
