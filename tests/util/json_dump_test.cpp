// The reports are written in pieces so that a stop is seen while they are made; the pieces must
// give exactly the text one dump gives.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "util/json_dump.hpp"

namespace pebble {
namespace {

using Json = nlohmann::ordered_json;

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
    };
    for (const Json& document : documents) {
        SCOPED_TRACE(document.dump(-1, ' ', false, Json::error_handler_t::replace));
        // The log's form refuses invalid UTF-8 (its text is made valid before), the page's replaces it.
        const bool valid =
            document.dump(-1, ' ', false, Json::error_handler_t::replace).find("\xEF\xBF\xBD") == std::string::npos;
        if (valid) {
            EXPECT_EQ(pretty_json_text(document, {}), document.dump(4, ' ', true));
        }
        EXPECT_EQ(compact_json_text(document, {}), document.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

TEST(JsonDump, AStopEndsTheTextBetweenPieces) {
    const Json document{{"a", {1, 2, 3}}, {"b", 2}, {"c", 3}};
    int calls = 0;
    const StopCheck stop_at_third = [&] {
        if (++calls == 3) throw std::runtime_error("stopped");
    };
    EXPECT_THROW(pretty_json_text(document, stop_at_third), std::runtime_error);
    calls = 0;
    EXPECT_THROW(compact_json_text(document, stop_at_third), std::runtime_error);
}

}  // namespace
}  // namespace pebble
