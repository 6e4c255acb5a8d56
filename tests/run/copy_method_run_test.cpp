// The switch that forces a slower way of copying the image's unchanged ranges: every way gives the
// same image, with music moving every later file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/sample_run.hpp"
#include "support/program_paths.hpp"

namespace pebble::test {
namespace {

// Setting the variable through env confines it to this one child process, so the usual run of the
// same sample is made without a forced method.
ProgramResult run_with_method(const SampleRun& sample, const std::string& method, const std::string& output) {
    return sample.run({"env", "PEBBLE_COPY_METHOD=" + method, kCliPath, "melee.iso", output, "abc", ""});
}

TEST(CopyMethodRun, EveryForcedMethodGivesTheSameImage) {
    const SampleRun sample(1, true);
    const ProgramResult usual = sample.cli({"melee.iso", "usual.iso", "abc", ""});
    ASSERT_EQ(usual.exit_code, 0) << usual;
    // The run with no forced method is the reference. It must be read before the loop, which
    // compares the image of each forced method with it.
    const std::string expected = sample.read("usual.iso");
    for (const std::string method : {"clone", "kernel", "plain"}) {
        SCOPED_TRACE(method);
        const ProgramResult run = run_with_method(sample, method, method + ".iso");
        ASSERT_EQ(run.exit_code, 0) << run;
        const std::string image = sample.read(method + ".iso");
        // EXPECT_TRUE on the comparison keeps gtest from printing two whole images on a mismatch;
        // first_difference supplies the message instead.
        EXPECT_TRUE(image == expected) << first_difference(image, expected);
    }
}

TEST(CopyMethodRun, AnUnknownMethodIsRefusedBeforeAnythingIsWritten) {
    const SampleRun sample;
    // The refusal has to come from reading the variable, since the rest of the command line is the
    // same as in the runs that succeed.
    const ProgramResult run = run_with_method(sample, "fast", "out.iso");
    EXPECT_EQ(run.exit_code, 2) << run;
    EXPECT_EQ(run.err, "error: PEBBLE_COPY_METHOD is \"fast\", not clone, kernel or plain\n");
    EXPECT_FALSE(std::filesystem::exists(sample / "out.iso"));
}

}  // namespace
}  // namespace pebble::test
