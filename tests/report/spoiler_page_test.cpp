#include "report/spoiler_page.hpp"

#include <gtest/gtest.h>

#include "report/html_writer.hpp"
#include "run/sample_run.hpp"

namespace pebble {
namespace {

using Json = nlohmann::ordered_json;

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// One fighter's log entry with the given attributes and moves.
Json fighter(Json attributes, Json subactions = Json::object()) {
    return Json{{"Attributes", std::move(attributes)}, {"Subactions", std::move(subactions)}};
}

Json attribute(double value) { return Json{{"Value", value}, {"Tags", Json::array()}}; }

Json move(const std::string& friendly, double speed, Json hitboxes = Json::object()) {
    return Json{{"Friendly Name", friendly}, {"Frame Speed Multiplier", speed}, {"Tags", Json::array()},
                {"Hitboxes", std::move(hitboxes)}, {"Throws", Json::object()}, {"GFX", Json::object()},
                {"SFX", Json::object()}, {"Auras", Json::object()}};
}

TEST(SpoilerPage, PathFollowsTheLogsRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc - Pebblestorm v1.0.iso", "abc - Pebblestorm v1.0.html"},
        {"out/SEED.ISO", "out/SEED.html"},
        {"image.img", "image.img.html"},
        {"a.iso.bak", "a.iso.bak.html"},
    };
    for (const auto& [image, page] : cases) EXPECT_EQ(spoiler_page_path(image), page) << image;
}

TEST(SpoilerPage, HostileTextNeverBecomesMarkup) {
    const std::string hostile = "<script>alert(1)</script>\"'&";
    const std::string escaped = "&lt;script&gt;alert(1)&lt;/script&gt;&quot;&#39;&amp;";
    EXPECT_EQ(escape_html(hostile), escaped);
    Json fighters = Json::object();
    fighters[hostile] = fighter({{hostile, attribute(1)}}, {{hostile, move(hostile, 1, {{"hitbox0", {{"Damage", 1}}}})}});
    const std::string page =
        spoiler_page({hostile, hostile, hostile, &fighters, &fighters, {{hostile, hostile}}, {}, {}});
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_EQ(count_of(page, "<script"), 1u) << "only the page's own script";
    // Seed (title, heading, field), commands, flagset, fighter (menu, section, heading),
    // attribute, move, song target and song; the fighter's name is also an attribute value twice.
    EXPECT_GE(count_of(page, escaped), 12u);
    EXPECT_NE(page.find("data-name=\"" + escaped + "\""), std::string::npos);
}

TEST(SpoilerPage, EveryValueShowsTheSourcesBesideItChangesStandOutAndPicturesAreInside) {
    const Json before = {{"Fox", fighter({{"Weight", attribute(100)}, {"Gravity", attribute(0.5)}},
                                         {{"Jab", move("Jab 1", 1, {{"hitbox0", {{"Damage", 10}, {"Angle", 361}}}})},
                                          {"Wait", move("Wait", 1)},
                                          {"Walk", move("Walk", 1)}})}};
    const Json after = {{"Fox", fighter({{"Weight", attribute(110)}, {"Gravity", attribute(0.5)}},
                                        {{"Jab", move("Jab 1", 1, {{"hitbox0", {{"Damage", 12}, {"Angle", 361}}}})},
                                         {"Wait", move("Wait", 1)},
                                         {"Walk", move("Walk", 1.5)}})}};
    const std::string page = spoiler_page({"", "seed", "", &before, &after, {{"menu01.hps", "calm.hps"}},
                                           {{"group 1 at 0x20", {0x89, 'P', 'N', 'G'}}},
                                           {{"group 1 at 0x20", {0x89, 'P', 'N'}}}});
    const std::pair<const char*, const char*> shown[] = {
        {"changed attribute", "<td>Weight</td><td class=\"v c\">110.0<i>100.0</i></td>"},
        {"same attribute", "<td>Gravity</td><td class=\"v\">0.5<i>0.5</i></td>"},
        {"changed hitbox field", "<td>hitbox0</td><td class=\"v c\">12<i>10</i></td><td class=\"v\">361<i>361</i></td>"},
        {"move with a changed speed", "Walk \u2014 Walk"},
        {"changed speed", "<td class=\"v c\">1.5<i>1.0</i></td>"},
        {"song", "<tr><td>menu01.hps</td><td>calm.hps</td></tr>"},
        {"texture before and after", "<tr><td>group 1 at 0x20</td><td><img class=\"texture\" alt=\"group 1 at 0x20\" "
                                     "src=\"data:image/png;base64,iVBORw==\"></td><td><img class=\"texture\" "
                                     "alt=\"group 1 at 0x20\" src=\"data:image/png;base64,iVBO\"></td></tr>"},
    };
    for (const auto& [what, markup] : shown) EXPECT_NE(page.find(markup), std::string::npos) << what;
    EXPECT_EQ(page.find("Wait \u2014"), std::string::npos) << "a move without hits and without changes is left out";
}

// The page of a run on the sample, compared with the logs of the same run and of a run that
// changes no fighter value.
TEST(SpoilerPage, TheRunsPageShowsTheSourceAndTheFinalValuesAndChangesNothingElse) {
    const test::SampleRun sample;
    const std::string commands = "/random_attributes/ /random_hitboxes/ ";
    const test::ProgramResult reported = sample.cli({"--log", "--report", "melee.iso", "a.iso", "s<b>", commands});
    ASSERT_EQ(reported.exit_code, 0) << reported;
    const test::ProgramResult logged = sample.cli({"--log", "melee.iso", "b.iso", "s<b>", commands});
    ASSERT_EQ(logged.exit_code, 0) << logged;
    const test::ProgramResult plain = sample.cli({"--log", "melee.iso", "c.iso", "s<b>", ""});
    ASSERT_EQ(plain.exit_code, 0) << plain;
    EXPECT_TRUE(sample.read("a.iso") == sample.read("b.iso")) << "the page must not change the image";
    EXPECT_TRUE(sample.read("a.json") == sample.read("b.json")) << "the page must not change the log";

    const std::string page = sample.read("a.html");
    EXPECT_NE(page.find("<pre id=\"seed\">s&lt;b&gt;</pre>"), std::string::npos);
    EXPECT_NE(page.find("<pre id=\"commands\">" + commands + "</pre>"), std::string::npos);
    const Json after = Json::parse(sample.read("a.json"));
    const Json source = Json::parse(sample.read("c.json"));
    int changed = 0;
    for (const auto& [name, entry] : after.items()) {
        if (!entry.is_object()) continue;  // the seed hash
        for (const auto& [attribute, value] : entry["Attributes"].items()) {
            const std::string now = value["Value"].dump();
            const std::string old = source[name]["Attributes"][attribute]["Value"].dump();
            changed += now != old;
            const std::string row = "<td>" + escape_html(attribute) + "</td><td class=\"v" +
                                    (now == old ? "" : " c") + "\">" + now + "<i>" + old + "</i></td>";
            ASSERT_NE(page.find(row), std::string::npos) << name << ": " << row;
        }
    }
    EXPECT_GT(changed, 100) << "the commands change attributes";
}

}  // namespace
}  // namespace pebble
