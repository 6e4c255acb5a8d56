// Dolphin, the emulator players run our images in, checks the sample and our outputs as it reads
// a disc: header, file table and every file.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "run/sample_run.hpp"
#include "support/dolphin_tool.hpp"

namespace pebble::test {
namespace {

constexpr std::uint64_t kDiscCapacity = 1459978240;

// Dolphin's verdict belongs in the test output whether the test passes or not.
DolphinVerdict verify(const SampleRun& sample, const std::string& image, const std::string& what) {
    DolphinVerdict verdict = dolphin_verify(sample / image, sample.folder());
    std::cout << "[ dolphin  ] " << what << ": " << verdict << '\n';
    EXPECT_EQ(verdict.run.exit_code, 0) << verdict;
    EXPECT_NE(verdict.run.out.find("Problems Found: "), std::string::npos) << verdict;
    return verdict;
}

// Our images end at their last file, rounded up to 32,768 bytes, by design; an image shorter than
// a pressed disc gets Dolphin's low-severity "unusual size" note, and nothing else is allowed.
void expect_only_the_size_note(const DolphinVerdict& verdict) {
    for (const DolphinProblem& problem : verdict.problems) {
        EXPECT_TRUE(is_unusual_size_note(problem)) << problem.severity << ": " << problem.summary;
    }
}

TEST(DolphinVerify, TheSampleIsAGoodDiscAndFullSizeHasNoProblemAtAll) {
    SKIP_WITHOUT_DOLPHIN_TOOL();
    const SampleRun small;
    expect_only_the_size_note(verify(small, "melee.iso", "small sample"));

    const SampleRun full(sample::SampleOptions{0, kDiscCapacity});
    const DolphinVerdict verdict = verify(full, "melee.iso", "full-size sample");
    EXPECT_TRUE(verdict.problems.empty()) << verdict;

    const ProgramResult run = full.cli({"melee.iso", "out.iso", "abc", ""});
    ASSERT_EQ(run.exit_code, 0) << run;
    expect_only_the_size_note(verify(full, "out.iso", "output of the full-size sample"));
}

struct OutputCase {
    const char* name;
    std::string commands;
    std::string build_code;             // not empty: the image is output.iso
    sample::SampleOptions sample = {};  // which sample the run starts from
};

void PrintTo(const OutputCase& output, std::ostream* out) { *out << output.name; }

class DolphinVerifyOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(DolphinVerifyOutput, HasNoProblemButTheSizeNote) {
    SKIP_WITHOUT_DOLPHIN_TOOL();
    const OutputCase& output = GetParam();
    const SampleRun sample(output.sample);
    std::vector<std::string> arguments{"melee.iso", "out.iso", "abc", output.commands};
    if (!output.build_code.empty()) arguments.push_back(output.build_code);
    const ProgramResult run = sample.cli(arguments);
    ASSERT_EQ(run.exit_code, 0) << run;
    const std::string image = output.build_code.empty() ? "out.iso" : "output.iso";
    expect_only_the_size_note(verify(sample, image, output.name));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DolphinVerifyOutput,
    testing::Values(
        OutputCase{"empty_run", "", ""},
        OutputCase{"standard_expansions",
                   "/random_hitboxes/ /random_throws/ /random_attributes/ /random_special_attributes/ /random_global/",
                   ""},
        OutputCase{"build_code_mode", "", "CODE"},
        OutputCase{"other_sample_variant", "/random_hitboxes/ /random_attributes/", "", {3, 0}},
        // Frame-speed copies grow most fighter archives, so every file behind them moves.
        OutputCase{"grown_fighter_archives",
                   "|normalize| |shuffle_hitboxes_balanced 25| |random_sfx 25| |random_gfx 25| |animation_smash 1.5|",
                   ""},
        // Songs longer and shorter than the tracks they replace.
        OutputCase{"music_of_other_lengths", "", "", {0, 0, true}}),
    [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pebble::test
