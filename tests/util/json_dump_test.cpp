// The reports are written piece by piece as they are made; the pieces must give exactly the text
// one dump of the whole document gives.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "util/json_dump.hpp"

namespace pebble {
namespace {

using Json = nlohmann::ordered_json;

bool all_strings(const Json& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_string(); });
}

// Gives the writer the structure of `value` down to `depth` levels and everything deeper whole;
// texts and lists of texts inside the structure go in as such.
void write_structure(JsonWriter& json, const Json& value, int depth) {
    if (value.is_string() && depth > 0) {
        json.text(value.get<std::string>());
        return;
    }
    if (all_strings(value) && depth > 0) {
        json.text_list(value.get<std::vector<std::string>>());
        return;
    }
    if (depth == 0 || !value.is_structured()) {
        json.value(value);
        return;
    }
    if (value.is_object()) {
        json.open_object();
        for (const auto& [key, member] : value.items()) {
            json.key(key);
            write_structure(json, member, depth - 1);
        }
    } else {
        json.open_array();
        for (const Json& element : value) write_structure(json, element, depth - 1);
    }
    json.close();
}

TEST(JsonDump, PiecesGiveTheTextOfOneDump) {
    const std::vector<Json> documents = {
        Json::object(),
        Json::array({1, 2}),
        Json("text"),
        Json{{"a", 1}},
        Json{{"Fox", {{"Attributes", {{"Walk", {{"Value", 1.5}, {"Tags", Json::array()}}}}}}},
             {"Mr. Game & Watch", Json::object()},
             {"line\nbreak \"é\" \x7f", {1, {2, 3}, Json::array(), "x\ny"}},
             {"Seed Hash", "ABCDE-FGHJK"}},
        Json{{"hitbox", {"Damage", "Angle"}}, {"tags", Json::array()}, {"fighters", {{{"name", "a</b>"}}, 2, "\xff"}}},
        Json{{"\xff key", {{{"deep", {1.0, 2.5, nullptr, true}}}, Json::object(), {{}}}}},
        Json{{"Tags", {"hitbox", "jab \u00e9", "\xfe"}}, {"none", Json::array()}, {"Name", "a\tb"}},
    };
    for (const Json& document : documents) {
        const std::string compact = document.dump(-1, ' ', false, Json::error_handler_t::replace);
        SCOPED_TRACE(compact);
        // The log's form refuses invalid UTF-8 (its text is made valid before), the page's replaces it.
        const bool valid = compact.find("\xEF\xBF\xBD") == std::string::npos;
        for (int depth = 0; depth <= 4; ++depth) {
            SCOPED_TRACE(depth);
            if (valid) {
                TextOutput log;
                JsonWriter json(log, JsonForm::log);
                write_structure(json, document, depth);
                EXPECT_EQ(log.text(), document.dump(4, ' ', true));
            }
            TextOutput page;
            JsonWriter json(page, JsonForm::page);
            write_structure(json, document, depth);
            EXPECT_EQ(page.text(), compact);
        }
    }
}

// A document larger than a block reaches the sink in blocks, whole and in order.
TEST(JsonDump, ALargeDocumentReachesTheSinkInBlocks) {
    Json document = Json::array();
    for (int i = 0; i < 200000; ++i) document.push_back({{"index", i}, {"name", "value " + std::to_string(i)}});
    std::string received;
    std::size_t blocks = 0;
    TextOutput out([&](std::string_view block) {
        EXPECT_LE(block.size(), TextOutput::kBlockSize + 1024);
        received += block;
        ++blocks;
    });
    JsonWriter json(out, JsonForm::log);
    write_structure(json, document, 1);
    out.flush();
    EXPECT_EQ(received, document.dump(4, ' ', true));
    EXPECT_GT(blocks, 3u);
}

}  // namespace
}  // namespace pebble
