// The log and the page are rendered while the image is copied: a failure on either side ends the
// run with that side's own error and leaves nothing behind.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "disc/image_sink.hpp"
#include "run/folder_snapshot.hpp"
#include "run/game_kit.hpp"
#include "run/generation_run.hpp"
#include "run/run_progress.hpp"
#include "run/sample_run.hpp"
#include "support/in_folder.hpp"
#include "support/test_mount.hpp"
#include "support/thrown_message.hpp"
#include "util/error.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

// Takes `pieces` pieces of the image, then fails as a full disc or a closed download would.
class FailingSink : public ImageSink {
public:
    explicit FailingSink(int pieces) : left_(pieces) {}
    void span(std::uint64_t, const OpenedFile&, std::uint64_t, std::uint64_t) override { take(); }
    void bytes(std::uint64_t, const SharedBytes&, std::uint64_t, std::uint64_t) override { take(); }
    void zeros(std::uint64_t, std::uint64_t) override { take(); }

private:
    void take() {
        if (left_-- == 0) throw Error("the download went away");
    }
    int left_;
};

GenerationRequest request_with_reports(const char* output) {
    GenerationRequest request;
    request.source = "melee.iso";
    request.output = output;
    request.seed = "beside";
    request.commands = "/random_hitboxes/ /random_attributes/";
    request.log = true;
    request.report = true;
    return request;
}

// The copy failing at its first piece and late in it: the reports, still being rendered, end
// without an error of their own, and the copy's is the run's.
TEST(ReportsBesideCopy, TheCopysFailureEndsTheReportsAndIsTheRunsError) {
    const SampleRun sample;
    const FolderSnapshot before = snapshot(sample.folder());
    for (const int pieces : {0, 20}) {
        SCOPED_TRACE(pieces);
        const InFolder in_sample(sample.folder());
        FailingSink sink(pieces);
        GenerationRequest request = request_with_reports("out.iso");
        request.image_sink = &sink;
        const MessageSink messages = [](const std::string&) {};
        EXPECT_EQ(thrown_message([&] { GenerationRun(plan_run(request, read_game_kit(), messages), messages).run(); }),
                  "the download went away");
        expect_unchanged(before, snapshot(sample.folder()));
    }
}

// A stop asked for once the copy is under way ends both sides as a stop, and leaves nothing.
TEST(ReportsBesideCopy, AStopDuringTheCopyEndsTheReportsAsAStop) {
    const SampleRun sample;
    const FolderSnapshot before = snapshot(sample.folder());
    const InFolder in_sample(sample.folder());
    std::atomic<bool> cancel = false;
    const ProgressSink stop_when_writing = [&](const ProgressReport& report) {
        if (report.stage == RunStage::writing && report.fraction > 0) cancel = true;
    };
    const MessageSink messages = [](const std::string&) {};
    EXPECT_THROW(GenerationRun(plan_run(request_with_reports("out.iso"), read_game_kit(), messages), messages,
                               RunProgress(stop_when_writing, &cancel))
                     .run(),
                 Cancelled);
    expect_unchanged(before, snapshot(sample.folder()));
}

// A disc with room for the image but not for the log: the log's failure while the image is copied
// is the run's error, and neither the image nor the page is left.
TEST(ReportsBesideCopy, TheLogsFailureEndsTheCopyAndIsTheRunsError) {
    const SampleRun sample;
    fs::create_directory(sample / "small");
    // The sample's image is 10 MiB; its log is larger than what is left.
    const TestMount mount = TestMount::small_tmpfs(sample / "small", 12 << 20);
    if (!mount.refused().empty()) GTEST_SKIP() << mount.refused();
    const FolderSnapshot before = snapshot(sample.folder());
    const ProgramResult run =
        sample.cli({"--log", "--report", "melee.iso", "small/out.iso", "beside", "/random_hitboxes/"});
    EXPECT_EQ(run.exit_code, 1) << run;
    EXPECT_EQ(run.err, "error: cannot write the log small/out.json: No space left on device\n");
    expect_unchanged(before, snapshot(sample.folder()));
}

}  // namespace
}  // namespace pebble::test
