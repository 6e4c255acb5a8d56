/*
 * Checks that the same source, seed and commands give the same image byte for byte, however the
 * runs are made: one after another, side by side in one folder, or twice within one process.
 * Images from separate runs of the command line serve as the reference. Where only the seed
 * differs, the title field in the banner file is compared instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run/file_table_reader.hpp"
#include "run/game_kit.hpp"
#include "run/generation_run.hpp"
#include "run/sample_run.hpp"
#include "support/in_folder.hpp"
#include "support/program_paths.hpp"
#include "util/version.hpp"

namespace pebble::test {
namespace {

// Counted from the start of opening.bnr, not of the image.
constexpr std::size_t kBannerField = 0x1860;
constexpr std::size_t kBannerFieldSize = 64;

std::string banner_field(const std::string& image) {
    // The banner is located through the image's own file table, so the check does not depend on
    // where the file lies.
    return file_bytes(image, read_file_table(image).file("opening.bnr")).substr(kBannerField, kBannerFieldSize);
}

std::string padded(std::string text) {
    // Filling up with zero bytes makes the comparison cover all 64 bytes, so remains of a longer
    // title would show. Text beyond 64 bytes is cut.
    text.resize(kBannerFieldSize, '\0');
    return text;
}

TEST(Reproducibility, SameSeedSameImageAnotherSeedAnotherBanner) {
    const SampleRun sample;
    for (const char* output : {"one.iso", "two.iso"})
        ASSERT_EQ(sample.cli({"melee.iso", output, "abc", ""}).exit_code, 0);
    ASSERT_EQ(sample.cli({"melee.iso", "other.iso", "abd", ""}).exit_code, 0);

    const std::string one = sample.read("one.iso");
    const std::string two = sample.read("two.iso");
    // Compared inside EXPECT_TRUE so that a failure prints the first differing position and not
    // two whole images.
    EXPECT_TRUE(one == two) << first_difference(one, two);
    EXPECT_EQ(banner_field(one), padded("abc - Pebblestorm v" PEBBLE_VERSION));
    EXPECT_EQ(banner_field(sample.read("other.iso")), padded("abd - Pebblestorm v" PEBBLE_VERSION));
}

// Runs started together in one program folder share nothing but what they read: each image
// equals the one its run makes alone.
TEST(Reproducibility, RunsAtOnceInOneFolderMakeTheirOwnImages) {
    const SampleRun sample;
    ASSERT_EQ(sample.cli({"melee.iso", "aloneA.iso", "seedA", ""}).exit_code, 0);
    ASSERT_EQ(sample.cli({"melee.iso", "aloneB.iso", "seedB", ""}).exit_code, 0);
    // bash -c takes the argument after the script as $0, here the program's path. Each round
    // starts both runs in the background and waits for them by process id; status 1 means a run
    // failed, 2 that an image differs from the one made alone.
    const ProgramResult race = sample.run({"bash", "-c",
                                           "for i in $(seq 20); do"
                                           " \"$0\" --quiet melee.iso parA.iso seedA '' & a=$!;"
                                           " \"$0\" --quiet melee.iso parB.iso seedB '' & b=$!;"
                                           " wait $a && wait $b || exit 1;"
                                           " cmp -s parA.iso aloneA.iso && cmp -s parB.iso aloneB.iso || exit 2;"
                                           " done",
                                           kCliPath});
    EXPECT_EQ(race.exit_code, 0) << race;
    EXPECT_FALSE(std::filesystem::exists(sample / "Data/opening.bnr")) << "no run writes beside the program";
}

TEST(Reproducibility, TwoRunsInOneProcessGiveTheImageOfAFreshProcess) {
    const SampleRun sample;
    // Gecko codes take free space from a table each run must start afresh.
    const std::string commands = "|gecko_04005A00DEADBEEF| |gecko_C2005B00000000013860000100000000|";
    // The reference image comes from a process of its own, which no earlier run can have
    // influenced.
    ASSERT_EQ(sample.cli({"melee.iso", "fresh.iso", "Pebble 7", commands}).exit_code, 0);
    std::vector<std::string> messages;
    {
        // The request names its files relative to the working directory, so both runs have to
        // happen inside this scope.
        const InFolder in_sample(sample.folder());
        for (const char* output : {"first.iso", "second.iso"}) {
            GenerationRequest request;
            request.source = "melee.iso";
            request.output = output;
            request.seed = "Pebble 7";
            request.commands = commands;
            const MessageSink sink = [&](const std::string& line) { messages.push_back(line); };
            // One sink serves both planning and running, so a message from either step ends up in
            // the list expected to be empty.
            GenerationRun(plan_run(request, read_game_kit(), sink), sink).run();
        }
    }
    EXPECT_TRUE(messages.empty());
    const std::string fresh = sample.read("fresh.iso");
    // Checking the first image as well tells a general difference between the two ways of running
    // from state that only the second run inherits.
    for (const char* output : {"first.iso", "second.iso"}) {
        SCOPED_TRACE(output);
        const std::string image = sample.read(output);
        EXPECT_TRUE(image == fresh) << first_difference(image, fresh);
    }
}

}  // namespace
}  // namespace pebble::test
