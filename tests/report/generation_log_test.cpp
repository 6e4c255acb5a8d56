/*
 * Checks the JSON log of a run, from single values up to the file the command writes. Many tests
 * change one fighter through log_of, which writes a log in memory and parses it back as ordered
 * JSON, so key order can be checked as well as content. The rounding tests build a short Python
 * program from the same inputs and compare the two outputs, so python3 must be installed. The last
 * two run the command in a sample folder and read the log named after its image.
 */
#include "report/generation_log.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "fighters/test_fighter.hpp"
#include "run/sample_run.hpp"
#include "support/temp_folder.hpp"
#include "util/file_io.hpp"
#include "util/version.hpp"

namespace pebble {
namespace {

using Json = nlohmann::ordered_json;
using test::hitbox_event;
using test::script_of;
using test::TestFighter;

// The log of one test fighter, after `change` has run on it.
template <typename Change>
Json log_of(Change change, const std::map<std::size_t, Bytes>& scripts = {}) {
    // The change must come before fighter_values, which takes what the log will show. The fighter
    // is then moved out of the test object, and the run details stay empty because callers look
    // only at the "Fox" entry.
    TestFighter test("Fox", scripts);
    change(*test.fighter);
    std::vector<Fighter> fighters;
    fighters.push_back(std::move(*test.fighter));
    TextOutput text;
    write_log(text, "ABCDE-FGHJK", {}, fighter_values(fighters, Ratings::stored, Tags::kept));
    return Json::parse(text.text());
}

// The ending is matched in any case but only at the very end and with its dot: "SEED.ISO" becomes
// "SEED.json", while "iso" and "a.iso.bak" just get ".json" added.
TEST(GenerationLog, PathReplacesAFinalIsoOrAppends) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc - Pebblestorm v" PEBBLE_VERSION ".iso", "abc - Pebblestorm v" PEBBLE_VERSION ".json"},
        {"out/SEED.ISO", "out/SEED.json"},
        {"image.img", "image.img.json"},
        {"iso", "iso.json"},
        {"a.iso.bak", "a.iso.bak.json"},
    };
    for (const auto& [image, log] : cases) EXPECT_EQ(log_path(image), log) << image;
}

TEST(GenerationLog, ValuesAreRoundedToFourPlacesAndIntegersStayWhole) {
    const Json log = log_of([](Fighter& fox) {
        fox.get_attribute("Walk Acceleration")->set_value(0.123456);
        fox.get_attribute("Weight")->set_value(100);
        fox.get_attribute("Number of Jumps")->set_value(7);
        fox.subactions[2].fsm_multiplier = Number::real(1.23456);
    });
    const Json& attributes = log["Fox"]["Attributes"];
    // The dumped text is compared because JSON numbers 7 and 7.0 are equal as values. Weight was
    // set with a whole 100 and still reads "100.0", so the attribute decides the kind, not the
    // argument.
    EXPECT_EQ(attributes["Walk Acceleration"]["Value"].dump(), "0.1235");
    EXPECT_EQ(attributes["Weight"]["Value"].dump(), "100.0");
    EXPECT_EQ(attributes["Number of Jumps"]["Value"].dump(), "7");
    EXPECT_EQ(attributes["Number of Jumps"]["Tags"], (Json{"attribute", "normal", "numberofjumps", "unknown"}));
    const Json& subactions = log["Fox"]["Subactions"];
    EXPECT_EQ(subactions["Action2"]["Frame Speed Multiplier"].dump(), "1.2346");
    EXPECT_EQ(subactions["Action3"]["Frame Speed Multiplier"].dump(), "1");
}

TEST(GenerationLog, RoundingAgreesWithPythonOnSinglePrecisionValues) {
    // Several values sit near a rounding tie, where single precision decides the result: 0.00005
    // is stored as about 0.0000499999999, just under half of 0.0001, and so rounds to 0.0.
    const double values[] = {0.00005, 1.00005, 2.675, 0.12345, 1234.56785, -7.77775, 3.0e-5, 16777216.0};
    std::string python = "import struct\nfor v in [";
    std::string ours;
    for (double value : values) {
        const Json log = log_of([&](Fighter& fox) { fox.get_attribute("Gravity Scale")->set_value(value); });
        ours += log["Fox"]["Attributes"]["Gravity Scale"]["Value"].dump() + "\n";
        std::ostringstream literal;
        // Seventeen significant digits carry a double through text unchanged, so Python starts
        // from exactly the same value.
        literal.precision(17);
        literal << value << ",";
        python += literal.str();
    }
    // Packing to four bytes and back gives Python the single-precision value before it rounds, and
    // repr prints one line for each input, as the loop above does.
    python += "]: print(repr(round(struct.unpack('>f', struct.pack('>f', v))[0], 4)))\n";
    const test::ProgramResult result = test::run_program({"python3", "-c", python}, ".");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ours, result.out);
}

// A multiplier keeps the kind it was given in: a real that rounds to a whole value is still
// written as a real, as python's json writes a float.
TEST(GenerationLog, MultipliersKeepTheirKindAsPythonWritesThem) {
    // The list pairs reals that round to whole values with true whole numbers, and adds negative
    // zero, a tiny negative and very large reals, where the written form is easiest to get wrong.
    const Number values[] = {Number::real(2.0),     Number::whole(1),      Number::whole(2),
                             Number::real(0.99996), Number::real(-0.0),    Number::real(-0.00001),
                             Number::real(1e-05),   Number::real(1.23449), Number::real(123456789.0),
                             Number::real(1e16),    Number::real(2.5e-4),  Number::whole(-3)};
    std::string python = "import json\nfor kind, v in [";
    std::string ours;
    for (const Number& value : values) {
        const Json log = log_of([&](Fighter& fox) { fox.subactions[2].fsm_multiplier = value; });
        ours += log["Fox"]["Subactions"]["Action2"]["Frame Speed Multiplier"].dump() + "\n";
        python += "(" + std::string(value.is_real() ? "'real'" : "'whole'") + ", " + value.text() + "),";
    }
    // The kind travels beside each value, so a real goes through float and round while a whole
    // number is printed as an int.
    python += "]: print(json.dumps(round(float(v), 4) if kind == 'real' else int(v)))\n";
    const test::ProgramResult result = test::run_program({"python3", "-c", python}, ".");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ours, result.out);
    // Pins the first five results without relying on Python: 0.99996 rounds to 1.0 and stays a
    // real, and negative zero keeps its sign.
    EXPECT_NE(ours.find("2.0\n1\n2\n1.0\n-0.0\n"), std::string::npos) << ours;
}

TEST(GenerationLog, MovesListTheirRecordsAndEmptyListsStayEmptyObjects) {
    // Only subaction 1 is given a script, so Action2 below shows how a move without hitboxes is
    // written.
    const Json log =
        log_of([](Fighter&) {}, {{1, script_of({hitbox_event({{"damage", 12}, {"element", 2}, {"angle", 361}})})}});
    const Json& move = log["Fox"]["Subactions"]["Action1"];
    EXPECT_EQ(move["Friendly Name"], "Damage Fall 1");
    const Json& hitbox = move["Hitboxes"]["hitbox0"];
    EXPECT_EQ(hitbox["Damage"], 12);
    EXPECT_EQ(hitbox["Element"], "Electric");
    // The order of the tags counts too, since these are compared as arrays; "sakurai" goes with
    // the angle of 361 set above.
    EXPECT_EQ(hitbox["Tags"], (Json{"hitbox", "hitbox0", "hit1", "sakurai"}));
    EXPECT_EQ(hitbox["Power Rating"], 0);
    std::vector<std::string> keys;
    for (const auto& [key, value] : move.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Friendly Name", "Frame Speed Multiplier", "Tags", "Hitboxes", "Throws",
                                              "GFX", "SFX", "Auras"}));
    EXPECT_EQ(move["Throws"].dump(), "{}");
    EXPECT_EQ(log["Fox"]["Subactions"]["Action2"]["Hitboxes"].dump(), "{}");
}

TEST(GenerationLog, ARepeatedNameKeepsTheFirstPlaceAndTheLastContent) {
    const Json log = log_of([](Fighter& fox) {
        fox.subactions[3].name = fox.subactions[1].name;
        fox.subactions[3].friendly_name = "Second";
    });
    const Json& subactions = log["Fox"]["Subactions"];
    // Subactions 1 and 3 now share one key, so Action3 has no entry of its own. Action1 still
    // follows Action0, but its content comes from subaction 3, the later of the two.
    EXPECT_EQ(subactions.size(), 299u);
    EXPECT_EQ(subactions.begin().key(), "Action0");
    EXPECT_EQ(std::next(subactions.begin()).key(), "Action1");
    EXPECT_EQ(subactions["Action1"]["Friendly Name"], "Second");
}

TEST(GenerationLog, AStopEndsTheLogBetweenFighters) {
    const std::vector<FighterValues> fighters = {{"Fox", {}, {}}, {"Falco", {}, {}}, {"Marth", {}, {}}};
    int calls = 0;
    // The third call throws. Falco must be in the text by then and Marth must not, which fits one
    // check ahead of each fighter; what was written before the stop stays in the text.
    const StopCheck stop_at_third = [&] {
        if (++calls == 3) throw std::runtime_error("stopped");
    };
    TextOutput text;
    EXPECT_THROW(write_log(text, "ABCDE-FGHJK", {}, fighters, stop_at_third), std::runtime_error);
    EXPECT_NE(text.text().find("Falco"), std::string::npos);
    EXPECT_EQ(text.text().find("Marth"), std::string::npos);
}

// The run writes the fighters before the image and the rest once the image gives the seed hash.
TEST(GenerationLog, AFileWrittenInTwoGoesIsTheLogMadeWhole) {
    const test::TempFolder temp;
    const std::filesystem::path image = temp / "out.iso";
    const std::vector<FighterValues> fighters = {{"Fox", {{"Weight", 75, true, {"attribute"}}}, {}}, {"Falco", {}, {}}};
    const LogRun run{"1.0", "seed", "/random_global/", std::nullopt, "no flagset", "patch.xdelta", "clean.iso"};
    // The fighters go in before the seed hash is known. finish() then adds the hash and the run
    // details, and the file is read back only after commit().
    LogFile file(image, std::make_shared<PartialFolder>(image, "the output image"));
    file.write_fighters(fighters);
    file.finish("ABCDE-FGHJK", run).commit();
    TextOutput whole;
    write_log(whole, "ABCDE-FGHJK", run, fighters);
    const Bytes written = read_whole_file(log_path(image));
    EXPECT_EQ(std::string(written.begin(), written.end()), whole.text());
}

TEST(GenerationLog, TheCommandWritesALogThatPythonReadsAndWritesBackByteForByte) {
    const test::SampleRun sample;
    const test::ProgramResult plain = sample.cli({"melee.iso", "plain.iso", "seed", ""});
    ASSERT_EQ(plain.exit_code, 0) << plain;
    EXPECT_FALSE(std::filesystem::exists(sample / "plain.json")) << "a log only on request";

    const test::ProgramResult run = sample.cli({"--log", "melee.iso", "Logged Seed.iso", "seed", ""});
    ASSERT_EQ(run.exit_code, 0) << run;
    const std::string log = sample.read("Logged Seed.json");
    const Json document = Json::parse(log);
    // Thirty-four entries less the two at the end leave 32 fighters. The position checks below
    // work because Json keeps the order of the text.
    ASSERT_EQ(document.size(), 34u);  // the fighters, then the seed hash and the run
    EXPECT_EQ(std::prev(document.end(), 2).key(), "Seed Hash");
    EXPECT_EQ((--document.end()).key(), "Run");
    EXPECT_EQ(document.begin().key(), "Bowser");
    EXPECT_EQ(document.contains("Mr. Game & Watch"), true);

    const test::ProgramResult python =
        sample.run({"python3", "-c",
                    "import json, sys\nsys.stdout.write(json.dumps(json.loads(open(sys.argv[1]).read()), indent=4))",
                    "Logged Seed.json"});
    ASSERT_EQ(python.exit_code, 0) << python;
    // Neither json.dumps nor write adds a final newline, so the log must not end in one.
    // EXPECT_TRUE on the comparison keeps a failure from printing both whole logs.
    EXPECT_TRUE(python.out == log) << "python3 writes the log differently";
}

TEST(GenerationLog, AnAnimationCommandsMultiplierIsWrittenInTheKindItWasGiven) {
    const test::SampleRun sample;
    // The same multiplier is given once as a real and once as a whole number; the log must show
    // "2.0" for the first and "2" for the second.
    for (const auto& [command, selected] : {std::pair{"|animation_smash 2.0|", "2.0"}, {"|animation_smash 2|", "2"}}) {
        SCOPED_TRACE(command);
        const test::ProgramResult run = sample.cli({"--log", "melee.iso", "out.iso", "seed", command});
        ASSERT_EQ(run.exit_code, 0) << run;
        std::map<std::string, int> smash_texts;
        std::map<std::string, int> other_texts;
        const Json log = Json::parse(sample.read("out.json"));
        for (const auto& [fighter, entry] : log.items()) {
            // These two entries sit beside the fighters and are not fighters, so they are skipped
            // before "Subactions" is looked up.
            if (fighter == "Seed Hash" || fighter == "Run") continue;
            for (const auto& [name, move] : entry["Subactions"].items()) {
                const Json& tags = move["Tags"];
                const bool smash = std::find(tags.begin(), tags.end(), "smash") != tags.end();
                // Counts each distinct multiplier text, with the moves tagged "smash" kept apart
                // from the others.
                ++(smash ? smash_texts : other_texts)[move["Frame Speed Multiplier"].dump()];
            }
        }
        // At least one smash move must carry the new multiplier, though others may stay at "1".
        // Moves without the tag must all read "1", which shows the command reached nothing else.
        EXPECT_GT(smash_texts[selected], 0);
        for (const auto& [text, count] : smash_texts) EXPECT_TRUE(text == selected || text == "1") << text;
        EXPECT_EQ(other_texts.size(), 1u);
        EXPECT_EQ(other_texts.begin()->first, "1");
    }
}

}  // namespace
}  // namespace pebble
