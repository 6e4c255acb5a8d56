// The command's image against reference_build.py, which builds the expected image the plain way.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "run/sample_run.hpp"

namespace pebble::test {
namespace {

const std::filesystem::path kReferenceBuild = std::filesystem::path(PEBBLE_TESTS_DIR) / "run/reference_build.py";

struct ReferenceCase {
    std::uint32_t variant;
    std::string seed;
    std::string build_code;
    bool music = false;
};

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
    };
    for (const ReferenceCase& test : cases) {
        SCOPED_TRACE("variant " + std::to_string(test.variant) + ", seed \"" + test.seed + "\", build code \"" +
                     test.build_code + "\"" + (test.music ? ", music" : ""));
        const SampleRun sample(test.variant, test.music);
        const bool build_mode = !test.build_code.empty();
        std::vector<std::string> arguments{"melee.iso", "out.iso", test.seed, ""};
        if (build_mode) arguments.push_back(test.build_code);
        const ProgramResult run = sample.cli(arguments);
        const std::string output = build_mode ? "output.iso" : "out.iso";
        ASSERT_EQ(run.exit_code, 0) << run;

        std::vector<std::string> reference{"python3", kReferenceBuild.string(), "melee.iso", "expected.iso", test.seed};
        if (build_mode) reference.push_back("--keep-movies");
        const ProgramResult oracle = sample.run(reference);
        ASSERT_EQ(oracle.exit_code, 0) << oracle;
        // The same songs in the same order, and every file it replaces was found.
        EXPECT_EQ(run.out, oracle.out + "Wrote " + output + "\n");
        EXPECT_EQ(oracle.out.empty(), !test.music);
        EXPECT_EQ(oracle.out.find("No file found"), std::string::npos);

        const std::string ours = sample.read(output);
        const std::string expected = sample.read("expected.iso");
        EXPECT_TRUE(ours == expected) << first_difference(ours, expected);
    }
}

}  // namespace
}  // namespace pebble::test
