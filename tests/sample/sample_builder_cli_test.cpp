// The sample builder as a player first meets it.
#include <gtest/gtest.h>

#include "run/program.hpp"
#include "support/program_paths.hpp"
#include "support/temp_folder.hpp"

namespace pebble::test {
namespace {

TEST(SampleBuilder, WithoutArgumentsPrintsItsUsageAndWritesNothing) {
    const TempFolder folder;
    const ProgramResult result = run_program({kSampleBuilderPath}, folder.path());
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_TRUE(
        result.err.starts_with("usage: pebblestorm-sample [--variant N] [--pad-to BYTES] [--music] [--no-kit] "
                               "DIR\n"))
        << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    const ProgramResult unknown = run_program({kSampleBuilderPath, "--colour", "x"}, folder.path());
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_TRUE(unknown.err.starts_with("error: ")) << unknown.err;
    EXPECT_NE(unknown.err.find("\nusage: pebblestorm-sample "), std::string::npos) << unknown.err;
}

}  // namespace
}  // namespace pebble::test
