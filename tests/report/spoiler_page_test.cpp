/*
 * Tests the page at three depths: pure helpers such as the path rule, pages and JSON made in
 * memory, and whole command line runs on the sample. The in-memory tests start from the hand-made
 * fighter, copy it, edit known places and compare the copy with the original, so the expected
 * counts can be worked out by hand. Fighter values are checked through the JSON that the page
 * carries for its script, and rules, codes, music and textures through exact pieces of markup. The
 * run tests then hold the page against the image and the log of the same commands.
 */
#include "report/spoiler_page.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>

#include "report/fighter_changes.hpp"
#include "report/html_writer.hpp"
#include "run/sample_run.hpp"
#include "support/temp_folder.hpp"
#include "util/file_io.hpp"
#include "util/version.hpp"

namespace pebble {
namespace {

using Json = nlohmann::ordered_json;

// Resumes one character after each hit, not after the whole match, so overlapping matches count
// too: "aa" is found twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The fighters' data a page carries for its script.
Json page_data(const std::string& page) {
    const std::string open = "<script type=\"application/json\" id=\"data\">";
    const auto start = page.find(open);
    // Without the data element the result is a null value, not a parse error.
    if (start == std::string::npos) return Json();
    // Cuts from behind the opening tag to the first closing tag after it. This works only while no
    // string inside the data holds a literal closing script tag, which the hostile text test
    // checks.
    return Json::parse(page.substr(start + open.size(), page.find("</script>", start) - start - open.size()));
}

// The page's data for these fighters, as the page writes it.
Json fighter_changes(const std::vector<FighterValues>& source, const std::vector<FighterValues>& result) {
    // The fighters are written before the head, though the head stands first in the text; two
    // separate outputs let the order of writing differ from the order of reading.
    FighterChanges changes(source, result);
    TextOutput fighters;
    JsonWriter fighters_json(fighters, JsonForm::page);
    changes.write_fighters(fighters_json);
    TextOutput head;
    JsonWriter head_json(head, JsonForm::page);
    changes.write_head(head_json);
    // Head and fighters together leave the outer object open, so the closing brace is added here
    // before parsing.
    return Json::parse(head.text() + fighters.text() + "}");
}

// Adds up the changed values of the fighters in the data. The data is const, so a missing
// "fighters" key is not created on access: pass only a document that has one.
std::size_t changed_value_count(const Json& data) {
    std::size_t count = 0;
    for (const Json& fighter : data["fighters"]) count += fighter_changed_values(fighter);
    return count;
}

// Nine fields with the damage at index 0, and the rating kept apart from them. The 1 at index 5 is
// what the page shows as "Fire".
RecordValues hitbox(std::uint64_t damage, int rating) {
    return {{damage, 361, 100, 10, 0, 1, 0, 3, 400}, {"hitbox", "jab"}, rating};
}

// Fox with two attributes and four moves: a jab with a hitbox, a wait without anything, a walk
// with only a frame speed, an attack with effects.
FighterValues fox() {
    // The tests address these moves by position (0 Jab, 1 Wait, 2 Walk, 3 Smash) and the
    // attributes likewise, so a new entry belongs at the end.
    FighterValues fox{"Fox", {{"Weight", 100, true, {"attribute"}}, {"Gravity", 0.5, false, {"attribute"}}}, {}};
    fox.moves.push_back({"Jab", "Jab 1", Number::whole(1), {"subaction", "jab"}, {hitbox(10, 230)}, {}, {}, {}, {}});
    fox.moves.push_back({"Wait", "Wait", Number::whole(1), {"subaction"}, {}, {}, {}, {}, {}});
    fox.moves.push_back({"Walk", "Walk", Number::whole(1), {"subaction"}, {}, {}, {}, {}, {}});
    fox.moves.push_back({"Smash",
                         "Forward Smash",
                         Number::whole(1),
                         {"subaction", "fsmash"},
                         {},
                         {{{9, 45, 50, 60, 0, 2}, {"throw"}, 0}},
                         {7},
                         {4096},
                         {"White Flash (Continuous)"}});
    return fox;
}

TEST(SpoilerPage, PathFollowsTheLogsRule) {
    // An .iso ending in any case gives way to .html. Any other name keeps its ending and gets
    // .html added, even when .iso stands in the middle.
    const std::pair<const char*, const char*> cases[] = {
        {"abc - Pebblestorm v" PEBBLE_VERSION ".iso", "abc - Pebblestorm v" PEBBLE_VERSION ".html"},
        {"out/SEED.ISO", "out/SEED.html"},
        {"image.img", "image.img.html"},
        {"a.iso.bak", "a.iso.bak.html"},
    };
    for (const auto& [image, page] : cases) EXPECT_EQ(spoiler_page_path(image), page) << image;
}

// Values are marked as the log would show them: a value whose text is the same is the same.
TEST(SpoilerPage, OnlyValuesThatDifferFromTheSourcesAreMarked) {
    const FighterValues source = fox();
    EXPECT_EQ(changed_value_count(fighter_changes({source}, {source})), 0u);
    EXPECT_EQ(fighter_changes({source}, {source})["fighters"][0]["moves"].size(), 2u)
        << "Wait and Walk have nothing to show";

    // Six edits, of which five count: weight, jab damage, walk speed, the sound and the last throw
    // field. The gravity edit disappears in rounding, as 0.50000001 and 0.5 are both 0.5 to four
    // places.
    FighterValues result = fox();
    result.attributes[0].value = 110;
    result.attributes[1].value = 0.50000001;  // the same to four places
    result.moves[0].hitboxes[0].fields[0] = 12;
    result.moves[2].frame_speed = Number::real(1.5);
    result.moves[3].sfx[0] = 4100;
    result.moves[3].throws[0].fields[5] = 3;
    const Json data = fighter_changes({source}, {result});
    EXPECT_EQ(changed_value_count(data), 5u);
    const std::vector<FighterValues> sources{source};
    const std::vector<FighterValues> results{result};
    FighterChanges changes(sources, results);
    TextOutput fighters;
    JsonWriter json(fighters, JsonForm::page);
    changes.write_fighters(json);
    EXPECT_EQ(changes.changed_value_count(), 5u) << "the summary's count, found as the fighters are written";
    const Json& fighter = data["fighters"][0];
    // A changed value is written as a pair, new first and source second; an unchanged one stands
    // bare, as gravity does on the next line.
    EXPECT_EQ(fighter["attributes"][0][1], Json::array({110, 100}));
    EXPECT_EQ(fighter["attributes"][1][1], 0.5);
    const Json& jab = fighter["moves"][0];
    // Slot 4 of a move holds its hitboxes, each as a tag index followed by its values. Only the
    // damage is a pair, and the rating follows the nine fields as a tenth value.
    EXPECT_EQ(jab[4][0][1], Json::parse(R"([[12, 10], 361, 100, 10, 0, "Fire", 0, 3, 400, 230])"));
    EXPECT_EQ(data["tags"][jab[4][0][0].get<std::size_t>()], Json::array({"hitbox", "jab"}));
    // Wait is still left out but Walk now has a change to show, so the page's moves are Jab, Walk,
    // Smash: index 1 here is index 2 in the fighter, and index 2 is index 3.
    EXPECT_EQ(fighter["moves"][1][3], Json::array({1.5, 1}));
    EXPECT_EQ(fighter["moves"][2][5][0][1][5], Json::array({3, 2}));
    EXPECT_EQ(fighter["moves"][2][7], Json::array({Json::array({4100, 4096})}));
    EXPECT_EQ(data["hitbox"].back(), "Power Rating");

    // A place the source lacks is changed, against nothing.
    FighterValues longer = fox();
    // The added hitbox counts as ten changes: its nine fields and its rating.
    longer.moves[0].hitboxes.push_back(hitbox(1, 20));
    EXPECT_EQ(changed_value_count(fighter_changes({source}, {longer})), 10u);
}

// Puts the given text into the free text fields the page shows, so one call can try the same
// string in many places. Source and result are the same fighter, so no fighter value is changed.
// The second track has an empty song, which the page shows as kept.
RunSnapshot snapshot(const std::string& text) {
    RunSnapshot run;
    run.seed = run.commands = run.flagset = run.version = run.date = text;
    run.seed_hash = "ABCDE-FGHJK";
    run.game_id = "GALE01";
    run.revision = 2;
    FighterValues named = fox();
    named.name = named.attributes[0].name = named.moves[0].name = named.moves[0].friendly_name = text;
    run.source = run.result = {named};
    run.music_folder = true;
    run.music = {{"hyaku.hps", "music/battlefield/" + text}, {"menu01.hps", ""}};
    return run;
}

TEST(SpoilerPage, HostileTextNeverBecomesMarkup) {
    // Tries to close the surrounding script element and open another, then adds both kinds of
    // quote and an ampersand, which matter inside attributes and text.
    const std::string hostile = "</script><script>alert(1)</script>\"'&";
    const std::string escaped = "&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;&quot;&#39;&amp;";
    EXPECT_EQ(escape_html(hostile), escaped);
    const std::string page = spoiler_page(snapshot(hostile));
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_EQ(count_of(page, "<script"), 2u) << "the page's data and its own script";
    EXPECT_EQ(count_of(page, "</script>"), 2u);
    // Title, top line, five header rows, fighter menu and jump link, the song.
    EXPECT_GE(count_of(page, escaped), 10u);
    // Parsing must give back the exact string: the data may escape it but not drop or alter
    // characters.
    EXPECT_EQ(page_data(page)["fighters"][0]["name"], hostile) << "the data reads back whole";
}

// Names only, without descending into subfolders; a set, because directory order is unspecified.
std::set<std::filesystem::path> entries(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// The run writes the page before its seed hash is known and the run header last: the file must
// read as the page made whole, and its part behind the header must not stay in the partial folder.
TEST(SpoilerPage, AFileWrittenAroundItsRunHeaderIsThePageMadeWhole) {
    const test::TempFolder temp;
    const std::filesystem::path image = temp / "out.iso";
    const auto folder = std::make_shared<PartialFolder>(image, "the output image");
    // Taken before the page file exists, so whatever the folder already holds is allowed for and
    // only the page itself may be added.
    std::set<std::filesystem::path> expected = entries(folder->folder());
    const RunSnapshot run = snapshot("seed");
    RunSnapshot before_hash = run;
    before_hash.seed_hash.clear();
    SpoilerPageFile file(image, before_hash, folder);
    // The hash reaches the file only here. The folder is compared before the commit, while the
    // finished page should still be in it, and the text is read from the final path after the
    // commit.
    PartialFile page = file.finish(run.seed_hash);
    expected.insert(spoiler_page_path(image).filename());
    EXPECT_EQ(entries(folder->folder()), expected);
    page.commit();
    const Bytes written = read_whole_file(spoiler_page_path(image));
    EXPECT_EQ(std::string(written.begin(), written.end()), spoiler_page(run));
}

TEST(SpoilerPage, HeaderGlobalRulesGeckoCodesMusicAndFoldedTextures) {
    RunSnapshot run = snapshot("seed");
    run.commands = "|common_shield_hp 70%:135%|";
    run.flagset = "/seed seed/ /random_global/";
    // Each rule gives its source value, then its result. Only shield_hp differs (60 to 66), hence
    // "1 rule changed" below. The last flag marks a whole number: 45 prints without a point, while
    // 66 prints as 66.0.
    run.constants = {{"shield_hp", 60, 66, false}, {"ledge_timeout", 45, 45, true}, {"base_hitlag", 0.1, 0.1, false}};
    run.gecko_codes = {{"04005A00DEADBEEF", {{PieceKind::write_line, 0x5A00, 0x2A00, {0xDE, 0xAD, 0xBE, 0xEF}}}}};
    // Four bytes are enough, as the test only looks for their base64 form, iVBORw==, in the
    // picture's address.
    run.textures_before = run.textures_after = {{"group 1 at 0x20", {0x89, 'P', 'N', 'G'}}};
    const std::string page = spoiler_page(run);
    const std::pair<const char*, const char*> shown[] = {
        {"top line",
         "<p id=\"topline\">Seed <b>seed</b> \u00b7 seed hash <b>ABCDE-FGHJK</b> \u00b7 Pebblestorm seed</p>"},
        {"seed to copy", "<pre id=\"seed\">seed</pre><button type=\"button\" data-copy=\"seed\">Copy</button>"},
        {"commands", "<pre id=\"commands\">|common_shield_hp 70%:135%|</pre>"},
        {"flagset to copy",
         "<pre id=\"flagset\">/seed seed/ /random_global/</pre><button type=\"button\" data-copy=\"flagset\">"},
        {"source", "<pre id=\"source\">game id GALE01, revision 2</pre>"},
        {"changed rule, a real with its point", "<td>common_shield_hp</td><td class=\"v c\">66.0<i>60.0</i></td>"},
        {"same whole rule, hidden by Changes only",
         "<tr class=\"same\"><td>common_ledge_timeout</td><td class=\"v\">45<i>45</i></td>"},
        {"a real to four places at most", "<td>common_base_hitlag</td><td class=\"v\">0.1<i>0.1</i></td>"},
        {"summary of the rules", "<a href=\"#global\">Global rules</a></td><td class=\"n\">1 rule changed</td>"},
        {"summary of the codes", "<a href=\"#gecko\">Gecko codes</a></td><td class=\"n\">1 code written</td>"},
        {"viewport", "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"},
        {"gecko write", "<td>32-bit write</td><td>0x80005A00</td><td>0x002A00</td><td class=\"v\">DEADBEEF</td>"},
        {"song with its folder", "<tr><td>battlefield track 1 (hyaku.hps)</td><td>music/battlefield/seed</td></tr>"},
        {"kept track", "<tr><td>menu track 1 (menu01.hps)</td><td class=\"none\">kept</td></tr>"},
        {"folded textures", "<details id=\"textures\"><summary>Recoloured textures (1), before and after</summary>"},
        {"picture", "<img class=\"texture\" alt=\"group 1 at 0x20\" src=\"data:image/png;base64,iVBORw==\">"},
        {"changes only by default", "<input id=\"changes\" type=\"checkbox\" checked=\"checked\">"},
        {"jump link", "<a href=\"#f-seed\" data-name=\"seed\">seed</a>"},
    };
    for (const auto& [what, markup] : shown) EXPECT_NE(page.find(markup), std::string::npos) << what;
    EXPECT_LT(page.find("id=\"bar\""), page.find("id=\"global\"")) << "the bar comes first";

    // The track list stays filled and only the flag changes, so the sentence must come from the
    // flag.
    run.music_folder = false;
    EXPECT_NE(spoiler_page(run).find("There was no music folder: every track kept the game&#39;s music."),
              std::string::npos);
}

// Whole runs on the sample with music: an empty command string changes no fighter value, and
// the page changes neither the image nor the log.
TEST(SpoilerPage, RunsOnTheSampleMarkWhatTheCommandsChanged) {
    const test::SampleRun sample(0, true);
    // This run serves twice: its page must show no changes, and its log later supplies the
    // source's values.
    const test::ProgramResult empty = sample.cli({"--log", "--report", "melee.iso", "empty.iso", "s", ""});
    ASSERT_EQ(empty.exit_code, 0) << empty;
    const std::string empty_page = sample.read("empty.html");
    const Json empty_data = page_data(empty_page);
    ASSERT_EQ(empty_data["fighters"].size(), 32u);
    EXPECT_EQ(changed_value_count(empty_data), 0u) << "nothing under fighters";
    // Counts only in the markup ahead of the fighters' data, which is where the rules table
    // stands.
    EXPECT_EQ(count_of(empty_page.substr(0, empty_page.find("id=\"data\"")), "class=\"v c\""), 0u) << "no rule changed";
    EXPECT_NE(empty_page.find("<td class=\"none\">kept</td>"), std::string::npos) << "tracks of missing folders";
    EXPECT_NE(empty_page.find("<details id=\"textures\">"), std::string::npos);
    EXPECT_NE(empty_page.find("<b>" + test::printed_seed_hash(empty) + "</b>"), std::string::npos);

    const std::string commands = "/random_attributes/ /random_hitboxes/ /random_global/";
    const test::ProgramResult reported = sample.cli({"--log", "--report", "melee.iso", "a.iso", "s", commands});
    ASSERT_EQ(reported.exit_code, 0) << reported;
    // The same seed and commands without the report, so a difference in image or log could only
    // come from writing the page.
    const test::ProgramResult logged = sample.cli({"--log", "melee.iso", "b.iso", "s", commands});
    ASSERT_EQ(logged.exit_code, 0) << logged;
    // Compared inside EXPECT_TRUE so that a failure does not print two whole images.
    EXPECT_TRUE(sample.read("a.iso") == sample.read("b.iso")) << "the page must not change the image";
    EXPECT_TRUE(sample.read("a.json") == sample.read("b.json")) << "the page must not change the log";
    const std::string page = sample.read("a.html");
    EXPECT_GT(changed_value_count(page_data(page)), 1000u);
    const std::string rules =
        page.substr(page.find("id=\"global\""), page.find("id=\"gecko\"") - page.find("id=\"global\""));
    // Counts every rule row, changed or not; the next check counts the changed marks.
    EXPECT_EQ(count_of(rules, "<td>common_"), 13u);
    EXPECT_GE(count_of(rules, "class=\"v c\""), 5u) << "/random_global/ changes the constants";

    // Every attribute the log holds is in the page's data with its log value.
    const Json log = Json::parse(sample.read("a.json"));
    const Json source = Json::parse(sample.read("empty.json"));
    const Json data = page_data(page);  // kept: the loop reads into it
    for (const Json& fighter : data.at("fighters")) {
        const std::string name = fighter.at("name");
        const Json& attributes = fighter.at("attributes");
        std::map<std::string, std::size_t> last;  // the log keeps a repeated name's last value
        for (std::size_t i = 0; i < attributes.size(); ++i) last[attributes[i].at(0).get<std::string>()] = i;
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            const Json& attribute = attributes[i];
            const std::string attribute_name = attribute.at(0);
            // Earlier copies of a repeated name are skipped, as the log has no value for them:
            // with a name at 2 and 7, only 7 is compared.
            if (last[attribute_name] != i) continue;
            const Json& now = log.at(name).at("Attributes").at(attribute_name).at("Value");
            const Json& old = source.at(name).at("Attributes").at(attribute_name).at("Value");
            // Rebuilds the page's form from the two logs: the bare value when they agree,
            // otherwise the pair of new and source value.
            EXPECT_EQ(attribute[1], now == old ? now : Json::array({now, old})) << name << " " << attribute[0];
        }
    }
}

}  // namespace
}  // namespace pebble
