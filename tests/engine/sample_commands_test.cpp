// The command language on the synthetic sample image, through the command as a user runs it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "run/file_table_reader.hpp"
#include "run/sample_run.hpp"

namespace pebble::test {
namespace {

const std::string kExpansions =
    "/random_hitboxes/ /random_throws/ /random_elements/ /random_attributes/ /random_special_attributes/ "
    "/random_global/";

nlohmann::json log_of(const SampleRun& sample, const std::string& image) {
    return nlohmann::json::parse(sample.read(image.substr(0, image.size() - 4) + ".json"));
}

// How many values of two logs of the same shape differ; a different shape fails the test.
std::size_t differing_values(const nlohmann::json& a, const nlohmann::json& b) {
    const nlohmann::json flat_a = a.flatten();
    const nlohmann::json flat_b = b.flatten();
    EXPECT_EQ(flat_a.size(), flat_b.size());
    std::size_t differing = 0;
    for (const auto& [key, value] : flat_a.items()) {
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
    for (const auto& run : runs) {
        const ProgramResult result = sample.cli({"--log", "melee.iso", run.image, run.seed, run.commands});
        ASSERT_EQ(result.exit_code, 0) << result;
    }
    const nlohmann::json empty = log_of(sample, "empty.iso");
    const nlohmann::json one = log_of(sample, "one.iso");
    EXPECT_GT(differing_values(empty, one), 1000u);
    EXPECT_EQ(differing_values(one, log_of(sample, "two.iso")), 0u);
    EXPECT_GT(differing_values(one, log_of(sample, "other.iso")), 1000u);

    const std::string image_one = sample.read("one.iso");
    const std::string image_two = sample.read("two.iso");
    EXPECT_TRUE(image_one == image_two) << first_difference(image_one, image_two);
    // The common constants live in the image's PlCo.dat, not in the log.
    EXPECT_NE(common_constants(sample, "one.iso"), common_constants(sample, "empty.iso"));
    EXPECT_NE(common_constants(sample, "one.iso"), common_constants(sample, "other.iso"));
}

// A command that cannot be read or run ends the run with one line that quotes it, and leaves no
// image behind.
TEST(SampleCommands, RefusedCommandsLeaveNoImage) {
    const SampleRun sample;
    const struct {
        const char* commands;
        const char* message;
    } cases[] = {
        {"|hitbox_element [%15] fire|", "command |hitbox_element [%15] fire|: the parameter \"fire\" is not a number"},
        {"|random|", "command |random|: \"random\" (the effect randomizers) needs a second key phrase"},
        {"|random_auras|", "command |random_auras|: the aura randomizer needs a number (its chance)"},
        {"|animation_smash 3.5e38|",
         "command |animation_smash 3.5e38|: the speed multiplier 3.5e+38 does not fit a single-precision float"},
        {"|animation_smash|", "command |animation_smash|: an animation command needs a number (the speed multiplier)"},
        {"|hitbox_damage 1.5|", "command |hitbox_damage 1.5|: Bowser: Hitbox field damage takes whole numbers, not 1.5"},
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
        EXPECT_EQ(result.err, "error: " + std::string(c.message) + "\n");
        EXPECT_FALSE(std::filesystem::exists(sample / "out.iso"));
        EXPECT_FALSE(std::filesystem::exists(sample / "out.iso.partial"));
    }
}

TEST(SampleCommands, ExplainShowsHowCommandsRead) {
    const SampleRun sample;
    const ProgramResult read = sample.cli({"--explain", "|mario_jab1_damage [<5 %10] 80%:125%| |common_shield_hp 60|"});
    EXPECT_EQ(read.exit_code, 0) << read;
    EXPECT_EQ(read.out,
              "2 commands\n"
              "1. |mario_jab1_damage [<5 %10] 80%:125%|\n"
              "   key phrases: \"mario\", \"jab1\", \"damage\"\n"
              "   parameters: 80, 125 (a range in percent of the current value)\n"
              "   conditions: less than 5; chance 10\n"
              "   acts on: Dr. Mario (first key phrase \"mario\"): hitboxes, throws and attributes with tags \"jab1\"; "
              "hitboxes and throws change their field \"damage\"\n"
              "2. |common_shield_hp 60|\n"
              "   key phrases: \"common\", \"shield\", \"hp\"\n"
              "   parameters: 60\n"
              "   conditions: none\n"
              "   acts on: the common constant shield_hp\n");

    const ProgramResult refused = sample.cli({"--explain", "|shuffle_hitboxes_balanced 25|"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.out.find("   acts on: the balanced hitbox shuffle\n"
                               "   refused: the balanced hitbox shuffle is not supported yet\n"),
              std::string::npos)
        << refused.out;

    const ProgramResult unreadable = sample.cli({"--explain", "|hitbox_damage 1::4|"});
    EXPECT_EQ(unreadable.exit_code, 1);
    EXPECT_EQ(unreadable.err, "error: command |hitbox_damage 1::4|: the parameter \"\" is not a number\n");

    // It reads commands only: an image and a seed with it are a misuse of the arguments.
    EXPECT_EQ(sample.cli({"--explain", "|a 1|", "melee.iso", "out.iso", "seed", ""}).exit_code, 2);
}

}  // namespace
}  // namespace pebble::test
