// A command that changes nothing in the image is not a silent success: the run says which one
// and why, --strict refuses it, and --explain with the image counts what each command selects.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "run/refusal.hpp"
#include "util/text.hpp"

namespace pebble::test {
namespace {

// Commands that select something in the sample, with values no record there holds, so that
// each record they select changes; none of them reaches a projectile, which the log leaves out.
const std::vector<std::string> kSelectingCommands = {
    "|hitbox_fsmash_damage 300|",
    "|throw_fthrow_damage 250|",
    "|mario_jab1_damage 300|",
    "|attribute_weight 777|",
    "|exclude_hit2|",
    "|animation_fsmash 1.5|",
    "|hitbox_sweetspot_angle 400|",
    "|bowser_fair_damage 300|",
    "|throw_damage 250|",
    "|attribute_walkacceleration 9.75|",
};

TEST(CommandWarnings, ACommandThatSelectsNothingIsNamedAndStrictRefusesIt) {
    const SampleRun sample;
    const struct {
        const char* commands;
        const char* warning;
    } cases[] = {
        {"|hitbox_fsmash_weight 5|",
         "command |hitbox_fsmash_weight 5| changes nothing in this image: no hitbox or throw has a field \"weight\""},
        {"|attribute_air_movement 80%:120%|",
         "command |attribute_air_movement 80%:120%| changes nothing in this image: no hitbox, throw or attribute has "
         "the tags \"attribute\", \"air\", \"movement\""},
        {"|attribute_terminalvelocity 90%:120%|",
         "command |attribute_terminalvelocity 90%:120%| changes nothing in this image: no hitbox, throw or attribute "
         "has the tags \"attribute\", \"terminalvelocity\""},
        {"|hammerverticalmomentum [%20] 150%:250%|",
         "command |hammerverticalmomentum [%20] 150%:250%| changes nothing in this image: no hitbox, throw or "
         "attribute has the tags \"hammerverticalmomentum\""},
        {"|mario_koopaklaw_damage 5|",
         "command |mario_koopaklaw_damage 5| changes nothing in this image: no hitbox, throw or attribute of Dr. "
         "Mario has the tags \"koopaklaw\""},
        {"|exclude_attribute|",
         "command |exclude_attribute| changes nothing in this image: no hitbox has a tag inside \"attribute\""},
        {"random_hitboxes", "text outside bars is not a command and was ignored: \"random_hitboxes\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        const ProgramResult run = sample.cli({"melee.iso", "out.iso", "seed", c.commands});
        ASSERT_EQ(run.exit_code, 0) << run;
        EXPECT_TRUE(run.out.starts_with("warning: " + std::string(c.warning) + "\nWrote out.iso (10,485,760 bytes)\n"))
            << run;
        EXPECT_EQ(run.err, "");
        expect_refused(sample, {"--strict", "melee.iso", "out.iso", "seed", c.commands}, c.warning);
    }
    // The items' own commands that select nothing in every image are not the player's to fix.
    const ProgramResult item = sample.cli({"--strict", "melee.iso", "out.iso", "seed", "/random_attributes/"});
    EXPECT_EQ(item.exit_code, 0) << item;
    EXPECT_FALSE(contains(item.out, "warning:")) << item;
}

// Numbers a command does not take as written are named, and the game is what the numbers taken
// make of it: the same image as the command written with only those numbers.
TEST(CommandWarnings, NumbersNotTakenAsWrittenAreNamed) {
    const SampleRun sample;
    const struct {
        const char* commands;
        const char* taken;  // the same command with the numbers taken
        const char* warning;
    } cases[] = {
        {"|hitbox_damage 1:2:3|", "|hitbox_damage 1:2|",
         "command |hitbox_damage 1:2:3| takes only the range 1:2; the 3 after it is ignored"},
        {"|common_shield_hp 50:60:70:80|", "|common_shield_hp 50:60|",
         "command |common_shield_hp 50:60:70:80| takes only the range 50:60; the 70:80 after it is ignored"},
        {"|random_sfx 10:20|", "|random_sfx 10|",
         "command |random_sfx 10:20| takes only its first number, 10; the 20 after it is ignored"},
        {"|hitbox_damage 100%|", "|hitbox_damage 100|",
         "command |hitbox_damage 100%| takes 100 as a plain number: a '%' on a single number has no effect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        const ProgramResult run = sample.cli({"melee.iso", "out.iso", "seed", c.commands});
        ASSERT_EQ(run.exit_code, 0) << run;
        EXPECT_EQ(run.out, "warning: " + std::string(c.warning) +
                               "\nWrote out.iso (10,485,760 bytes)\nSeed hash: " + printed_seed_hash(run) +
                               "\nFlagset: none (no choice of catalogue flags and shuffle gives these commands); share "
                               "the commands and seed instead: " +
                               c.commands + " /seed seed/\n");
        ASSERT_EQ(sample.cli({"melee.iso", "taken.iso", "seed", c.taken}).exit_code, 0);
        EXPECT_EQ(first_difference(sample.read("out.iso"), sample.read("taken.iso")), "identical");
        const ProgramResult explained = sample.cli({"--explain", c.commands});
        EXPECT_TRUE(contains(explained.out, "   warning: " + std::string(c.warning) + "\n")) << explained;
        expect_refused(sample, {"--strict", "melee.iso", "out.iso", "seed", c.commands}, c.warning);
    }
}

// A percentage range that computes values a field cannot hold says how many; they keep their low
// bits as before. Counted here from the log of the sample as loaded: every record whose value is
// not 0 leaves the field's range under these factors.
TEST(CommandWarnings, APercentageRangeThatWrapsAFieldSaysHowManyValues) {
    const SampleRun sample;
    ASSERT_EQ(sample.cli({"--log", "melee.iso", "empty.iso", "seed", ""}).exit_code, 0);
    const nlohmann::json log = nlohmann::json::parse(sample.read("empty.json"));
    const auto count_nonzero = [&](const char* kind, const char* tag, const char* label) {
        std::size_t count = 0;
        for (const auto& [fighter, data] : log.items()) {
            if (!data.is_object() || !data.contains("Subactions")) continue;
            for (const auto& [name, subaction] : data["Subactions"].items()) {
                if (!subaction.contains(kind)) continue;
                for (const auto& [id, record] : subaction[kind].items()) {
                    const auto& tags = record["Tags"];
                    if (std::find(tags.begin(), tags.end(), tag) != tags.end() && record[label] != 0) ++count;
                }
            }
        }
        return count;
    };
    const struct {
        const char* commands;
        std::size_t wrapped;
        const char* field;
    } cases[] = {
        {"|hitbox_fsmash_damage 52000%:52000%|", count_nonzero("Hitboxes", "fsmash", "Damage"), "damage"},
        {"|throw_angle -100%:-100%|", count_nonzero("Throws", "throw", "Angle"), "angle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        ASSERT_GT(c.wrapped, 0u);
        const std::string warning = "command " + std::string(c.commands) + " computes " + std::to_string(c.wrapped) +
                                    " values that the field " + c.field +
                                    " cannot hold (0 to 511); each keeps its low 9 bits";
        const ProgramResult run = sample.cli({"melee.iso", "out.iso", "seed", c.commands});
        ASSERT_EQ(run.exit_code, 0) << run;
        EXPECT_TRUE(run.out.starts_with("warning: " + warning + "\nWrote out.iso (10,485,760 bytes)\n")) << run;
        expect_refused(sample, {"--strict", "melee.iso", "out.iso", "seed", c.commands}, warning);
    }
}

TEST(CommandWarnings, CommandsThatSelectSomethingGetNoWarning) {
    const SampleRun sample;
    for (const std::string& commands : kSelectingCommands) {
        SCOPED_TRACE(commands);
        const ProgramResult run = sample.cli({"--strict", "melee.iso", "out.iso", "seed", commands});
        EXPECT_EQ(run.exit_code, 0) << run;
        EXPECT_FALSE(contains(run.out, "warning:")) << run;
    }
}

struct Changed {
    std::set<std::string> fighters;
    std::set<std::string> subactions;
    std::set<std::string> hitboxes;
    std::set<std::string> throws;
    std::set<std::string> attributes;
};

// The records whose logged values differ between two logs, by the log's own paths
// ("/Mario/Subactions/PlyMr_ACTION_005/Hitboxes/hitbox0/Damage").
Changed changed_records(const nlohmann::json& before, const nlohmann::json& after) {
    const nlohmann::json a = before.flatten();
    const nlohmann::json b = after.flatten();
    std::set<std::string> keys;
    for (const auto& [key, value] : a.items()) keys.insert(key);
    for (const auto& [key, value] : b.items()) keys.insert(key);
    Changed changed;
    for (const std::string& key : keys) {
        if (a.contains(key) && b.contains(key) && a[key] == b[key]) continue;
        std::vector<std::string> parts;
        for (std::size_t at = 1; at <= key.size();) {
            const std::size_t end = std::min(key.find('/', at), key.size());
            parts.push_back(key.substr(at, end - at));
            at = end + 1;
        }
        if (parts.size() < 4) continue;  // the seed hash, not a record
        const std::string record = parts[0] + "/" + parts[1] + "/" + parts[2];
        changed.fighters.insert(parts[0]);
        if (parts[1] == "Attributes") {
            changed.attributes.insert(record);
        } else if (parts[3] == "Hitboxes") {
            changed.hitboxes.insert(record + "/" + parts[4]);
        } else if (parts[3] == "Throws") {
            changed.throws.insert(record + "/" + parts[4]);
        } else if (parts[3] == "Frame Speed Multiplier") {
            changed.subactions.insert(record);
        } else {
            ADD_FAILURE() << "unexpected change at " << key;
        }
    }
    return changed;
}

std::string plural(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// How --explain should count them; an exclusion counts hitboxes only.
std::string expected_selection(const Changed& changed, bool exclusion) {
    std::string kinds;
    const auto add = [&](const std::set<std::string>& records, const char* one, const char* many) {
        if (!records.empty()) kinds += (kinds.empty() ? "" : ", ") + plural(records.size(), one, many);
    };
    add(changed.subactions, "subaction", "subactions");
    add(changed.hitboxes, "hitbox", "hitboxes");
    add(changed.throws, "throw", "throws");
    add(changed.attributes, "attribute", "attributes");
    return exclusion ? kinds : plural(changed.fighters.size(), "fighter", "fighters") + ": " + kinds;
}

nlohmann::json read_log(const SampleRun& sample, const std::string& name) {
    return nlohmann::json::parse(sample.read(name));
}

// One case a test, so the runs (each writes a full log) spread over the test machine's cores.
class ExplainInTheImage : public testing::TestWithParam<std::string> {};

TEST_P(ExplainInTheImage, CountsWhatTheRunChanges) {
    const std::string& commands = GetParam();
    const SampleRun sample;
    ASSERT_EQ(sample.cli({"--log", "melee.iso", "empty.iso", "seed", ""}).exit_code, 0);
    const nlohmann::json empty = read_log(sample, "empty.json");
    const ProgramResult run = sample.cli({"--log", "melee.iso", "out.iso", "seed", commands});
    ASSERT_EQ(run.exit_code, 0) << run;
    const Changed changed = changed_records(empty, read_log(sample, "out.json"));
    const ProgramResult explained = sample.cli({"--explain", "melee.iso", commands});
    ASSERT_EQ(explained.exit_code, 0) << explained;
    const std::string line =
        "   selects in this image: " + expected_selection(changed, commands.starts_with("|exclude")) + "\n";
    EXPECT_TRUE(contains(explained.out, line)) << "expected " << line << explained;
}

INSTANTIATE_TEST_SUITE_P(CommandWarnings, ExplainInTheImage, testing::ValuesIn(kSelectingCommands));

TEST(CommandWarnings, ExplainWithTheImageSaysWhatSelectsNothing) {
    const SampleRun sample;
    // What selects nothing is said so, with the reason the run warns of.
    const ProgramResult nothing = sample.cli({"--explain", "melee.iso", "|hitbox_fsmash_weight 5|"});
    EXPECT_TRUE(
        contains(nothing.out, "   selects in this image: nothing (no hitbox or throw has a field \"weight\")\n"))
        << nothing;
    // An attribute command is not described as a field of hitboxes.
    EXPECT_TRUE(contains(nothing.out,
                         "every fighter: attributes with tags \"hitbox\", \"fsmash\", \"weight\" change "
                         "their value; \"weight\" is no field of a hitbox or throw"))
        << nothing;
}

}  // namespace
}  // namespace pebble::test
