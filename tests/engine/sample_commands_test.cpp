// The command language on the synthetic sample image, through the command as a user runs it.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/expansions.hpp"
#include "events/power_rating.hpp"
#include "run/file_table_reader.hpp"
#include "run/sample_run.hpp"

namespace pebble::test {
namespace {

// Every built-in list except random_sfx and chaos_turnips, 141 commands in all.
const std::string kExpansions =
    "/random_hitboxes/ /random_throws/ /random_elements/ /random_attributes/ /random_special_attributes/ "
    "/random_global/";

nlohmann::json log_of(const SampleRun& sample, const std::string& image) {
    // Drops the last four characters, so "one.iso" leads to "one.json". The name must have an
    // extension of that length, and the run must have been made with --log.
    return nlohmann::json::parse(sample.read(image.substr(0, image.size() - 4) + ".json"));
}

// How many values of two logs of the same shape differ; a different shape fails the test.
std::size_t differing_values(const nlohmann::json& a, const nlohmann::json& b) {
    // flatten() turns the nested log into one level, with the path of each leaf as its key, so the
    // logs can be compared value by value.
    const nlohmann::json flat_a = a.flatten();
    const nlohmann::json flat_b = b.flatten();
    // This cannot be an ASSERT, because that returns without a value and this function has to
    // return one. Equal sizes, with every key of the first log found in the second, mean that the
    // two have the same keys.
    EXPECT_EQ(flat_a.size(), flat_b.size());
    std::size_t differing = 0;
    for (const auto& [key, value] : flat_a.items()) {
        // The check must come before flat_b[key]: on a constant object, reading a key that is
        // absent is undefined.
        if (!flat_b.contains(key)) {
            ADD_FAILURE() << "only one log has " << key;
            continue;
        }
        if (flat_b[key] != value) ++differing;
    }
    return differing;
}

std::string common_constants(const SampleRun& sample, const std::string& image) {
    const std::string bytes = sample.read(image);
    // Looks the file up in the table of the same image, since its place may differ from one image
    // to another.
    return file_bytes(bytes, read_file_table(bytes).file("PlCo.dat"));
}

TEST(SampleCommands, ExpansionsChangeTheLogBySeed) {
    const SampleRun sample;
    const struct {
        const char* image;
        const char* seed;
        std::string commands;
    } runs[] = {{"empty.iso", "pebble", ""},
                {"one.iso", "pebble", kExpansions},
                {"two.iso", "pebble", kExpansions},
                {"other.iso", "storm", kExpansions}};
    // All four images start from the same melee.iso, so their differences come from the seed and
    // the commands alone. The ASSERT stops the test before it reads a log or an image that a
    // failed run did not write.
    for (const auto& run : runs) {
        const ProgramResult result = sample.cli({"--log", "melee.iso", run.image, run.seed, run.commands});
        ASSERT_EQ(result.exit_code, 0) << result;
    }
    const nlohmann::json empty = log_of(sample, "empty.iso");
    const nlohmann::json one = log_of(sample, "one.iso");
    // A lower bound and not an exact count, because a random draw may land on the value already
    // there. The runs "one" and "two" share seed and commands and must agree in every value, while
    // "other" changes only the seed.
    EXPECT_GT(differing_values(empty, one), 1000u);
    EXPECT_EQ(differing_values(one, log_of(sample, "two.iso")), 0u);
    EXPECT_GT(differing_values(one, log_of(sample, "other.iso")), 1000u);

    const std::string image_one = sample.read("one.iso");
    const std::string image_two = sample.read("two.iso");
    // Compared inside EXPECT_TRUE so that a failure prints the first difference and not two whole
    // images.
    EXPECT_TRUE(image_one == image_two) << first_difference(image_one, image_two);
    // The common constants live in the image's PlCo.dat, not in the log.
    EXPECT_NE(common_constants(sample, "one.iso"), common_constants(sample, "empty.iso"));
    // The check against the empty run shows that the commands reach the constants; this one shows
    // that the seed decides their values.
    EXPECT_NE(common_constants(sample, "one.iso"), common_constants(sample, "other.iso"));
}

// Every hitbox entry of a log (those with a power rating), in log order.
std::vector<nlohmann::json> hitbox_entries(const nlohmann::json& log) {
    std::vector<nlohmann::json> entries;
    // A lambda cannot name itself, so it receives itself as its first argument in order to
    // recurse.
    const auto walk = [&](const auto& self, const nlohmann::json& node) -> void {
        // Arrays and plain values end the descent, so an entry is found only through nested
        // objects. The objects iterate in key order, which gives logs with the same keys the same
        // sequence of entries. The test below relies on this when it pairs entries by index.
        if (!node.is_object()) return;
        if (node.contains("Power Rating")) {
            entries.push_back(node);
            return;
        }
        for (const auto& [key, value] : node.items()) self(self, value);
    };
    walk(walk, log);
    return entries;
}

bool tagged(const nlohmann::json& hitbox, const std::string& tag) {
    // The entry must have a "Tags" list, as a constant object cannot be asked for an absent key.
    // The comparison is by case: "exclude" and "Exclude" are different tags, and the test below
    // tells them apart.
    for (const auto& value : hitbox["Tags"])
        if (value == tag) return true;
    return false;
}

TEST(SampleCommands, NormalizeExcludeAndShufflesRepeatBySeed) {
    const SampleRun sample;
    const std::string commands = "|normalize| |exclude_smash| |shuffle_hitboxes_balanced 25| |shuffle_hitboxes 50|";
    // The last run leaves out normalize, which rewrites values by itself. A changed value on an
    // excluded hitbox can then only come from the shuffle having touched it.
    const struct {
        const char* image;
        const char* seed;
        std::string commands;
    } runs[] = {{"empty.iso", "pebble", ""},
                {"one.iso", "pebble", commands},
                {"two.iso", "pebble", commands},
                {"other.iso", "storm", commands},
                {"excluded.iso", "pebble", "|exclude_smash| |shuffle_hitboxes 100|"}};
    for (const auto& run : runs) {
        const ProgramResult result = sample.cli({"--log", "melee.iso", run.image, run.seed, run.commands});
        ASSERT_EQ(result.exit_code, 0) << result;
    }
    const std::string image_one = sample.read("one.iso");
    const std::string image_two = sample.read("two.iso");
    EXPECT_TRUE(image_one == image_two) << first_difference(image_one, image_two);
    EXPECT_NE(image_one, sample.read("other.iso"));

    const std::vector<nlohmann::json> empty = hitbox_entries(log_of(sample, "empty.iso"));
    const std::vector<nlohmann::json> one = hitbox_entries(log_of(sample, "one.iso"));
    const std::vector<nlohmann::json> excluded = hitbox_entries(log_of(sample, "excluded.iso"));
    // The loop pairs the three logs by index, so their lengths must agree before it starts.
    ASSERT_EQ(one.size(), empty.size());
    ASSERT_EQ(excluded.size(), empty.size());
    std::size_t rated = 0;
    std::size_t changed = 0;
    std::size_t kept_out = 0;
    for (std::size_t i = 0; i < empty.size(); ++i) {
        // Ratings describe the hitboxes as loaded, whatever the commands did since.
        EXPECT_EQ(one[i]["Power Rating"], empty[i]["Power Rating"]) << i;
        // Counted so that the comparison above means something: the check after the loop requires
        // every rating to be nonzero, which rules out a match of zeros.
        if (empty[i]["Power Rating"] != 0) ++rated;
        if (one[i]["Damage"] != empty[i]["Damage"]) ++changed;
        // The smash hitboxes and those of the elements 8 and 11 keep their values.
        nlohmann::json values = excluded[i];
        // The tags are left out on both sides because the run with commands may carry the
        // additional tag "exclude", and only the values are meant to match.
        values.erase("Tags");
        nlohmann::json loaded = empty[i];
        loaded.erase("Tags");
        if (tagged(excluded[i], "exclude") || tagged(excluded[i], "Exclude")) {
            // A hitbox with the lowercase tag must be a smash hitbox, which catches an exclusion
            // that reaches too far. "Exclude" needs no further reason here, since it is also
            // looked for in the log of the run without commands.
            EXPECT_TRUE(tagged(excluded[i], "smash") || tagged(excluded[i], "Exclude")) << i;
            EXPECT_EQ(values, loaded) << i;
            // Counts how often the branch was taken. Without the lower bound at the end, a run
            // that excluded nothing would pass unnoticed.
            ++kept_out;
        }
    }
    EXPECT_EQ(rated, empty.size());
    // The sample's weakest hitboxes are alone in the lowest tier of each kind, so the balanced
    // shuffle met tiers of one.
    std::map<std::pair<bool, std::size_t>, int> tier_sizes;
    // The key pairs "has set knockback" with the power tier, and the map starts each new key at 0.
    // A tier that no hitbox falls into therefore reads as 0 and fails the checks for 1 below.
    for (const nlohmann::json& hitbox : empty)
        if (!tagged(hitbox, "Exclude")) ++tier_sizes[{hitbox["Set Knockback"] > 0, power_tier(hitbox["Power Rating"])}];
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ((tier_sizes[{false, 0}]), 1);
    EXPECT_EQ((tier_sizes[{true, 0}]), 1);
    // Only a share is required, because a shuffled hitbox may receive the damage it already had.
    EXPECT_GT(changed, empty.size() / 4);
    EXPECT_GT(kept_out, 1000u);
}

// A command that cannot be read or run ends the run with one line that quotes it, and leaves no
// image behind.
TEST(SampleCommands, RefusedCommandsLeaveNoImage) {
    const SampleRun sample;
    // In the rows with two commands, the message quotes only the one that was refused. The value
    // 3.5e38 reads well as a double but exceeds the largest single-precision float, about 3.4e38,
    // so it is refused later than a malformed number would be.
    const struct {
        const char* commands;
        const char* message;
    } cases[] = {
        {"|hitbox_element [%15] fire|", "command |hitbox_element [%15] fire|: the parameter \"fire\" is not a number"},
        {"|random|", "command |random|: \"random\" (the effect randomizers) needs a second key phrase"},
        {"|normalize| |shuffle_hitboxes_balanced|",
         "command |shuffle_hitboxes_balanced|: the balanced hitbox shuffle needs a number (its chance)"},
        {"|hitbox_damage 1.5|",
         "command |hitbox_damage 1.5|: the hitbox and throw field damage takes whole numbers, not 1.5"},
        {"|hitbox_hit1_dam 1|", "command |hitbox_hit1_dam 1|: Bowser: Hitbox has no field \"dam\""},
        {"|random_auras|", "command |random_auras|: the aura randomizer needs a number (its chance)"},
        {"|animation_smash 3.5e38|",
         "command |animation_smash 3.5e38|: the speed multiplier 3.5e+38 does not fit a single-precision float"},
        {"|animation_smash|", "command |animation_smash|: an animation command needs a number (the speed multiplier)"},
        {"|weight 10| |numberofjumps 0.5|",
         "command |numberofjumps 0.5|: Bowser: the integer attribute \"Number of Jumps\" cannot hold 0.5 (only whole "
         "numbers from 0 to 4294967295)"},
        {"|common_respawn_timer -1|",
         "command |common_respawn_timer -1|: the common constant respawn_timer takes whole numbers from 0 to "
         "4294967295, not -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        const ProgramResult result = sample.cli({"melee.iso", "out.iso", "seed", c.commands});
        EXPECT_EQ(result.exit_code, 1);
        // The whole error output is compared, so a second line or a missing line end would fail
        // too.
        EXPECT_EQ(result.err, "error: " + std::string(c.message) + "\n");
        // All rows share one folder and one output name, so an image left by any row would also
        // fail the rows after it.
        EXPECT_FALSE(std::filesystem::exists(sample / "out.iso"));
        // Looks through the whole folder by extension, so a partial file is found whatever its
        // name is.
        for (const auto& entry : std::filesystem::directory_iterator(sample.folder()))
            EXPECT_NE(entry.path().extension(), ".partial") << entry.path();
    }
}

TEST(SampleCommands, ExplainShowsHowCommandsRead) {
    const SampleRun sample;
    const ProgramResult read = sample.cli({"--explain", "|mario_jab1_damage [<5 %10] 80%:125%| |common_shield_hp 60|"});
    EXPECT_EQ(read.exit_code, 0) << read;
    // The full text is pinned, spaces included, so a change to the wording of --explain has to be
    // repeated here.
    EXPECT_EQ(read.out,
              "2 commands\n"
              "1. |mario_jab1_damage [<5 %10] 80%:125%|\n"
              "   key phrases: \"mario\", \"jab1\", \"damage\"\n"
              "   parameters: 80, 125 (a range in percent of the current value)\n"
              "   conditions: less than 5; chance 10\n"
              "   acts on: Dr. Mario (first key phrase \"mario\"): hitboxes and throws with tags \"jab1\" change their "
              "field \"damage\"; attributes with those tags change their value\n"
              "2. |common_shield_hp 60|\n"
              "   key phrases: \"common\", \"shield\", \"hp\"\n"
              "   parameters: 60\n"
              "   conditions: none\n"
              "   acts on: the common constant shield_hp\n");

    // This command reads correctly but cannot run, so the refusal appears in the explanation on
    // standard output, under what the command acts on. The unreadable command below never gets
    // that far and is reported on the error output instead.
    const ProgramResult refused = sample.cli({"--explain", "|shuffle_hitboxes_balanced|"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.out.find("   acts on: the balanced hitbox shuffle\n"
                               "   refused: the balanced hitbox shuffle needs a number (its chance)\n"),
              std::string::npos)
        << refused.out;

    const ProgramResult unreadable = sample.cli({"--explain", "|hitbox_damage 1::4|"});
    EXPECT_EQ(unreadable.exit_code, 1);
    EXPECT_EQ(unreadable.err, "error: command |hitbox_damage 1::4|: the parameter \"\" is not a number\n");

    // It reads commands only: an image and a seed with it are a misuse of the arguments.
    EXPECT_EQ(sample.cli({"--explain", "|a 1|", "melee.iso", "out.iso", "seed", ""}).exit_code, 2);
}

// --explain refuses exactly what a run refuses, with the run's reason, and a run refuses it before
// its output exists.
TEST(SampleCommands, ExplainAndARunRefuseTheSameCommands) {
    const SampleRun sample;
    // The reason is stored without a prefix because each mode frames it in its own way. Nine bits
    // give -256 as the lowest signed value and 511 as the highest unsigned one, so 513 and -257
    // are both refused. In the widest range each end fits 64 bits, but the distance between them
    // does not fit a signed 64-bit integer.
    const struct {
        const char* command;
        const char* reason;
    } cases[] = {
        {"|hitbox_dam 1:4|", "Hitbox has no field \"dam\""},
        {"|hitbox_damage 4:1|", "the range 4:1 is empty: its first number is larger than its second"},
        {"|attribute_weight 4:1|", "the range 4:1 is empty: its first number is larger than its second"},
        {"|common_respawn_timer -1|",
         "the common constant respawn_timer takes whole numbers from 0 to 4294967295, not -1"},
        {"|common_respawn_timer 1234567890123456789012345678901234567890.0|",
         "the common constant respawn_timer takes whole numbers from 0 to 4294967295, not 1.2345678901234568e+39"},
        {"|weight -9223372036854775808:9223372036854775807|",
         "the range -9223372036854775808:9223372036854775807 is too wide to draw from"},
        {"|hitbox_damage 513|",
         "the hitbox and throw field damage (9 bits) holds whole numbers from -256 to 511, not 513"},
        {"|hitbox_damage -257|",
         "the hitbox and throw field damage (9 bits) holds whole numbers from -256 to 511, not -257"},
        {"|throw_angle 99999999|",
         "the hitbox and throw field angle (9 bits) holds whole numbers from -256 to 511, not 99999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const ProgramResult explained = sample.cli({"--explain", c.command});
        EXPECT_EQ(explained.exit_code, 1) << explained;
        // The line end is part of the search, so the reason has to match to its last character and
        // not just at its start.
        EXPECT_NE(explained.out.find("   refused: " + std::string(c.reason) + "\n"), std::string::npos)
            << explained.out;
        const ProgramResult run = sample.cli({"melee.iso", "out.iso", "seed", c.command});
        EXPECT_EQ(run.exit_code, 1) << run;
        EXPECT_EQ(run.err, "error: command " + std::string(c.command) + ": " + c.reason + "\n");
        // Empty output shows that the run stopped before it reported an image or a seed hash.
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(sample / "out.iso"));
    }
    // A whole number too long to hold is refused by both as it is read.
    const std::string forty_digits = "|common_respawn_timer " + std::string(40, '9') + "|";
    // Forty nines without a decimal point are read as an integer and fail there. The forty-digit
    // row above ends in ".0", so it is read as a real number and is refused only by the range of
    // the constant.
    const std::string unreadable =
        "error: command " + forty_digits + ": the parameter \"" + std::string(40, '9') + "\" is too large\n";
    // Here --explain writes the same error line as a run, not a "refused:" line, because there is
    // no command to explain yet.
    EXPECT_EQ(sample.cli({"--explain", forty_digits}).err, unreadable);
    EXPECT_EQ(sample.cli({"melee.iso", "out.iso", "seed", forty_digits}).err, unreadable);
}

// An item takes out only itself: a command holding the item's name runs as written, and the run
// makes the image of the command string written out by hand.
TEST(SampleCommands, AnItemBesideACommandOfItsNameLeavesTheCommandWhole) {
    const SampleRun sample;
    const ProgramResult item = sample.cli({"melee.iso", "item.iso", "seed", "|random_sfx 60| /random_sfx/"});
    ASSERT_EQ(item.exit_code, 0) << item;
    // The hash is taken from the output being checked, so this pins where it is printed and not
    // its value.
    EXPECT_EQ(item.out, "Wrote item.iso (" + byte_count(sample / "item.iso") + ")\nSeed hash: " +
                            printed_seed_hash(item) + "\nFlagset: /seed seed/ /random_sounds/ /sound_chaos/\n");
    // The list is written after the command, since that is where the parser puts expansions. The
    // order has to match for the two images to be equal.
    const ProgramResult by_hand =
        sample.cli({"melee.iso", "hand.iso", "seed", "|random_sfx 60| " + standard({"random_sfx"})});
    ASSERT_EQ(by_hand.exit_code, 0) << by_hand;
    EXPECT_EQ(first_difference(sample.read("item.iso"), sample.read("hand.iso")), "identical");
}

// Text outside bars is named in one warning line; the run goes on as the commands read.
TEST(SampleCommands, WarningsForTextOutsideBars) {
    const SampleRun sample;
    const ProgramResult unclosed = sample.cli({"melee.iso", "out.iso", "seed", "|hitbox_damage 1:4"});
    EXPECT_EQ(unclosed.exit_code, 0) << unclosed;
    // The warning goes to standard output ahead of the usual report, and an image is still written
    // although no command was read.
    EXPECT_EQ(unclosed.out,
              "warning: text outside bars is not a command and was ignored: \"|hitbox_damage 1:4\"\nWrote out.iso (" +
                  byte_count(sample / "out.iso") + ")\nSeed hash: " + printed_seed_hash(unclosed) +
                  "\nFlagset: /seed seed/\n");
    const ProgramResult explained = sample.cli({"--explain", "|hitbox_damage\n1:4|"});
    EXPECT_EQ(explained.exit_code, 0) << explained;
    // The line break is shown as a backslash and an n, which keeps the warning on one line.
    // Reading no commands at all still counts as success.
    EXPECT_EQ(explained.out,
              "warning: text outside bars is not a command and was ignored: \"|hitbox_damage\\n1:4|\"\n0 commands\n");
}

}  // namespace
}  // namespace pebble::test
