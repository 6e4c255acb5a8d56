// The command's image against reference_build.py, which builds the expected image the plain way.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "run/sample_run.hpp"
#include "support/program_paths.hpp"

namespace pebble::test {
namespace {

const std::filesystem::path kReferenceBuild = std::filesystem::path(kTestsDir) / "run/reference_build.py";

struct ReferenceCase {
    std::uint32_t variant;
    std::string seed;
    std::string build_code;
    bool music = false;
    std::function<void(const SampleRun&)> change_music = nullptr;
    std::string music_error = "";  // what the two paired tracks print, one after the other, instead of a song
};

// The sample's chiptune folder gone, or left empty: the paired tracks get no song, so neither do
// their partners.
void remove_chiptune(const SampleRun& sample) { std::filesystem::remove_all(sample / "music/chiptune"); }
void empty_chiptune(const SampleRun& sample) {
    for (const auto& song : std::filesystem::directory_iterator(sample / "music/chiptune")) {
        std::filesystem::remove(song.path());
    }
}

TEST(ReferenceBuild, OutputEqualsThePlainBuildByteForByte) {
    const ReferenceCase cases[] = {
        {0, "abc", ""},
        {1, "Pebble 42", ""},
        // Longer than the banner field and not ASCII: the line is marked and cut.
        {2, "a seed text long enough to be cut off in the banner, with \xC3\xBC and \xE2\x82\xAC", ""},
        {1, "xyz", "CODE"},
        // Songs replace the tracks, longer and shorter ones, so every later file moves.
        {0, "abc", "", true},
        {2, "Pebble 42", "", true},
        {1, "xyz", "CODE", true},  // "inis2_01.hps" first draws the song of "inis1_01.hps" and draws again
        {0, "abc", "", true, remove_chiptune,
         "warning: Path not found! music/chiptune; the track inis1_01.hps keeps its own music\nMUSIC ERROR???\n"
         "warning: Path not found! music/chiptune; the track inis2_01.hps keeps its own music\nMUSIC ERROR???\n"},
        {0, "abc", "", true, empty_chiptune, "MUSIC ERROR???\nMUSIC ERROR???\n"},
        // The colour state's fun value is 100 for this seed: new offsets after every colour call.
        {0, "35", ""},
    };
    for (const ReferenceCase& test : cases) {
        SCOPED_TRACE("variant " + std::to_string(test.variant) + ", seed \"" + test.seed + "\", build code \"" +
                     test.build_code + "\"" + (test.music ? ", music" : ""));
        const SampleRun sample(test.variant, test.music);
        if (test.change_music) test.change_music(sample);
        const bool build_mode = !test.build_code.empty();
        // A build code's image always goes to output.iso; naming it so keeps the run from saying so.
        const std::string output = build_mode ? "output.iso" : "out.iso";
        std::vector<std::string> arguments{"melee.iso", output, test.seed, ""};
        if (build_mode) arguments.push_back(test.build_code);
        const ProgramResult run = sample.cli(arguments);
        ASSERT_EQ(run.exit_code, 0) << run;

        std::vector<std::string> reference{"python3", kReferenceBuild.string(), "melee.iso", "expected.iso", test.seed};
        if (build_mode) reference.push_back("--keep-movies");
        const ProgramResult oracle = sample.run(reference);
        ASSERT_EQ(oracle.exit_code, 0) << oracle;
        // The same songs in the same order, and every file it replaces was found.
        const std::string share = build_mode ? "none (a build-code image keeps the intro movies, which a flagset run "
                                               "blanks); share the commands and seed instead: /seed " +
                                                   test.seed + "/ with the build code " + test.build_code
                                             : "/seed " + test.seed + "/";
        const std::string patch = build_mode ? "Wrote seeds/" + test.build_code + ".xdelta (" +
                                                   byte_count(sample / ("seeds/" + test.build_code + ".xdelta")) +
                                                   "), which turns the clean image melee.iso into output.iso\n"
                                             : "";
        EXPECT_EQ(run.out, oracle.out + "Wrote " + output + " (" + byte_count(sample / output) + ")\n" + patch +
                               "Seed hash: " + printed_seed_hash(run) + "\nFlagset: " + share + "\n");
        EXPECT_EQ(oracle.out.empty(), !test.music);
        EXPECT_EQ(oracle.out.find("No file found"), std::string::npos);
        if (test.music_error.empty()) {
            EXPECT_EQ(oracle.out.find("MUSIC ERROR???"), std::string::npos);
        } else {
            EXPECT_NE(oracle.out.find(test.music_error), std::string::npos);
        }

        const std::string ours = sample.read(output);
        const std::string expected = sample.read("expected.iso");
        EXPECT_TRUE(ours == expected) << first_difference(ours, expected);
    }
}

}  // namespace
}  // namespace pebble::test
