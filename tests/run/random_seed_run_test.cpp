// A run without a seed of the player's, and an OUTPUT that is a folder, as the window makes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "run/refusal.hpp"
#include "run/sample_run.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

std::string printed_random_seed(const ProgramResult& run) {
    static const std::regex line("^Random seed: ([A-Za-z0-9]{10})\n");
    std::smatch found;
    return std::regex_search(run.out, found, line) ? found[1].str() : "(no random seed)";
}

// The drawn seed is printed first and is the run's seed: the same image as the seed typed.
TEST(RandomSeedRun, DrawsAPrintedSeedAndAFolderGetsTheWindowsFileName) {
    const SampleRun sample;
    fs::create_directory(sample / "seeds folder");
    const ProgramResult drawn = sample.cli({"--random-seed", "melee.iso", "seeds folder", "|hitbox_damage 5|"});
    ASSERT_EQ(drawn.exit_code, 0) << drawn;
    const std::string seed = printed_random_seed(drawn);
    const fs::path image = fs::path("seeds folder") / (seed + " - Pebblestorm v1.0.iso");
    EXPECT_NE(drawn.out.find("\nWrote " + image.string() + " ("), std::string::npos) << drawn;
    EXPECT_EQ(seed.find_first_of("aeiouAEIOU"), std::string::npos) << seed;

    const ProgramResult typed = sample.cli({"melee.iso", "typed.iso", seed, "|hitbox_damage 5|"});
    ASSERT_EQ(typed.exit_code, 0) << typed;
    EXPECT_EQ(first_difference(sample.read(image), sample.read("typed.iso")), "identical");
    EXPECT_EQ(printed_seed_hash(drawn), printed_seed_hash(typed));

    // A typed seed names the image in a folder too.
    const ProgramResult named = sample.cli({"melee.iso", "seeds folder", "abc", ""});
    ASSERT_EQ(named.exit_code, 0) << named;
    EXPECT_TRUE(fs::is_regular_file(sample / "seeds folder/abc - Pebblestorm v1.0.iso"));
}

// A flagset without its seed takes the drawn one, and the flagset the run keeps names it.
TEST(RandomSeedRun, AFlagsetWithoutASeedTakesTheDrawnOne) {
    const SampleRun sample;
    const ProgramResult drawn = sample.cli({"--random-seed", "--flagset", "/random_throws/", "melee.iso", "out.iso"});
    ASSERT_EQ(drawn.exit_code, 0) << drawn;
    const std::string seed = printed_random_seed(drawn);
    const ProgramResult typed =
        sample.cli({"--flagset", "/seed " + seed + "/ /random_throws/", "melee.iso", "typed.iso"});
    ASSERT_EQ(typed.exit_code, 0) << typed;
    EXPECT_EQ(first_difference(sample.read("out.iso"), sample.read("typed.iso")), "identical");
    EXPECT_EQ(printed_seed_hash(drawn), printed_seed_hash(typed));
}

// A seed that would name another place, or two seeds, are refused before anything is written.
TEST(RandomSeedRun, RefusalsNameTheSeed) {
    const SampleRun sample;
    fs::create_directory(sample / "outs");
    for (const auto& [arguments, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"melee.iso", "outs", "../../away", ""},
              "the seed \"../../away\" cannot name the image in the folder outs: it holds the character /, and the "
              "characters < > : \" / \\ | ? * are not allowed in file names; name the image itself as OUTPUT"},
             {{"melee.iso", "outs", "tab\there", ""},
              "the seed \"tab\\there\" cannot name the image in the folder outs: it holds control characters such as "
              "tabs or line breaks; name the image itself as OUTPUT"},
             {{"--random-seed", "--flagset", "/seed mine/ /random_throws/", "melee.iso", "out.iso"},
              "the flagset text names its seed (/seed mine/) and --random-seed asks for a new one; leave out one of "
              "them"},
         }) {
        SCOPED_TRACE(message);
        const FolderSnapshot before = snapshot(sample.folder());
        const ProgramResult run = sample.cli(arguments);
        EXPECT_EQ(run.exit_code, 1) << run;
        EXPECT_EQ(run.err, "error: " + message + "\n");
        expect_unchanged(before, snapshot(sample.folder()));
    }
}

}  // namespace
}  // namespace pebble::test
