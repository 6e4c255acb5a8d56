// The command's image against reference_build.py, which builds the expected image the plain way.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "run/sample_run.hpp"

namespace pebble::test {
namespace {

// Not beside __FILE__: a compiler cache may make that path relative to the build folder.
const std::filesystem::path kReferenceBuild = std::filesystem::path(PEBBLE_TEST_SOURCE_DIR) / "run" / "reference_build.py";

struct ReferenceCase {
    std::uint32_t variant;
    std::string seed;
    std::string build_code;
};

TEST(ReferenceBuild, OutputEqualsThePlainBuildByteForByte) {
    const ReferenceCase cases[] = {
        {0, "abc", ""},
        {1, "Pebble 42", ""},
        // Longer than the banner field and not ASCII: the line is marked and cut.
        {2, "a seed text long enough to be cut off in the banner, with \xC3\xBC and \xE2\x82\xAC", ""},
        {1, "xyz", "CODE"},
        // The colour state's fun value is 100 for this seed: new offsets after every colour call.
        {0, "35", ""},
    };
    for (const ReferenceCase& test : cases) {
        SCOPED_TRACE("variant " + std::to_string(test.variant) + ", seed \"" + test.seed + "\", build code \"" +
                     test.build_code + "\"");
        const SampleRun sample(test.variant);
        const bool build_mode = !test.build_code.empty();
        std::vector<std::string> arguments{"melee.iso", "out.iso", test.seed, ""};
        if (build_mode) arguments.push_back(test.build_code);
        const ProgramResult run = sample.cli(arguments);
        const std::string output = build_mode ? "output.iso" : "out.iso";
        ASSERT_EQ(run.exit_code, 0) << run;
        EXPECT_EQ(run.out, "Wrote " + output + "\n");

        std::vector<std::string> reference{"python3", kReferenceBuild.string(), "melee.iso", "expected.iso", test.seed};
        if (build_mode) reference.push_back("--keep-movies");
        const ProgramResult oracle = sample.run(reference);
        ASSERT_EQ(oracle.exit_code, 0) << oracle;
        EXPECT_EQ(oracle.out, "");  // it found every file it replaces

        const std::string ours = sample.read(output);
        const std::string expected = sample.read("expected.iso");
        EXPECT_TRUE(ours == expected) << first_difference(ours, expected);
    }
}

}  // namespace
}  // namespace pebble::test
