// Faults of the machine and runs that race each other: a full or read-only file system, a run
// killed while it writes, two runs on one output, a source cut short while it is read, a delta
// tool that is missing or fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "disc/source_image.hpp"
#include "run/folder_snapshot.hpp"
#include "run/refusal.hpp"
#include "run/running_cli.hpp"
#include "run/sample_run.hpp"
#include "support/program_paths.hpp"
#include "support/test_mount.hpp"
#include "support/thrown_message.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"
#include "util/stale_partials.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& path, const std::string& text) {
    write_whole_file(path, Bytes(text.begin(), text.end()));
}

// Every "*.partial" name the runs left anywhere in the folder.
std::vector<std::string> partial_leftovers(const SampleRun& sample) {
    std::vector<std::string> found;
    for (const auto& [path, what] : snapshot(sample.folder()))
        if (path.find(".partial") != std::string::npos) found.push_back(path);
    return found;
}

// pebblestorm with `path` as its whole PATH (the delta tool is searched there).
ProgramResult cli_with_path(const SampleRun& sample, const std::string& path,
                            const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"env", "PATH=" + path, kCliPath};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return sample.run(command);
}

// An executable shell script in the folder.
void write_tool(const SampleRun& sample, const fs::path& name, const std::string& body) {
    fs::create_directories((sample / name).parent_path());
    write_text(sample / name, "#!/bin/sh\n" + body);
    fs::permissions(sample / name, fs::perms::owner_all);
}

// The image's whole length is reserved before its first byte, so a disc without room refuses there,
// naming what the image needs and what the disc has, and nothing is written or left behind; the
// log and the page, larger than that disc and mostly written before the image, come after it.
TEST(MachineFaults, FullFileSystemIsRefusedBeforeTheCopyWithTheRoomNeededAndFree) {
    const SampleRun sample;
    fs::create_directory(sample / "full");
    const TestMount mount = TestMount::small_tmpfs(sample / "full", 1 << 20);
    if (!mount.refused().empty()) GTEST_SKIP() << mount.refused();
    write_text(sample / "full/out.iso", kEarlierOutput);
    const auto before = snapshot(sample.folder());
    std::vector<std::string> with_reports = run_on("melee.iso", "full/out.iso");
    with_reports.insert(with_reports.begin(), {"--log", "--report"});
    const ProgramResult run = sample.cli(with_reports);
    EXPECT_EQ(run.exit_code, 1) << run;
    std::smatch figures;
    ASSERT_TRUE(std::regex_match(run.err, figures,
                                 std::regex("error: cannot write the output image full/out\\.iso: it needs ([0-9]+) "
                                            "bytes and its disc has ([0-9]+) free\n")))
        << run.err;
    expect_unchanged(before, snapshot(sample.folder()));
    // What it needs is the length of the image the same run makes where there is room.
    ASSERT_EQ(sample.cli(run_on("melee.iso", "roomy.iso")).exit_code, 0);
    EXPECT_EQ(std::stoull(figures[1]), fs::file_size(sample / "roomy.iso"));
    // What it has is the room left with the run's own files gone, less at most the few pages its
    // partial folder and marker held.
    const std::uint64_t free = std::stoull(figures[2]);
    const std::uint64_t available = fs::space(sample / "full").available;
    EXPECT_LE(free, available);
    EXPECT_GE(free + 16 * 4096, available);
}

TEST(MachineFaults, ReadOnlyOutputFolderIsRefused) {
    const SampleRun sample;
    fs::create_directory(sample / "ro");
    write_text(sample / "ro/out.iso", kEarlierOutput);
    const TestMount mount = TestMount::read_only(sample / "ro");
    if (!mount.refused().empty()) GTEST_SKIP() << mount.refused();
    expect_refused(sample, run_on("melee.iso", "ro/out.iso"),
                   "cannot write the output image ro/out.iso: cannot create its lock file beside it: Read-only "
                   "file system");
}

// A delta tool on the PATH that goes wrong after the image is written: the run reports it and
// leaves the earlier image and patch, and no partial file.
TEST(MachineFaults, MissingOrFailingDeltaToolIsReportedAndLeavesNoPatch) {
    struct Case {
        const char* name;
        const char* tool;  // the fake xdelta3's script; none: no tool at all
        const char* message;
    };
    const Case cases[] = {
        {"missing", nullptr, "build-code mode needs the delta tool xdelta3 on the PATH"},
        {"failing", "exit 3\n", "the delta tool xdelta3 failed to make seeds/CODE.xdelta (exit status 3)"},
        {"half-written patch", "eval patch=\\${$#}\nprintf 'VCD' > \"$patch\"\nexit 1\n",
         "the delta tool xdelta3 failed to make seeds/CODE.xdelta (exit status 1)"},
        {"killed", "eval patch=\\${$#}\nprintf 'VCD' > \"$patch\"\nkill -9 $$\n",
         "the delta tool xdelta3 failed to make seeds/CODE.xdelta"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        const SampleRun sample;
        fs::create_directories(sample / "bin");
        if (bad.tool) write_tool(sample, "bin/xdelta3", bad.tool);
        write_text(sample / "output.iso", kEarlierOutput);
        fs::create_directory(sample / "seeds");
        write_text(sample / "seeds/CODE.xdelta", kEarlierOutput);
        const auto before = snapshot(sample.folder());
        const ProgramResult run = cli_with_path(sample, (sample / "bin").string(), with_code("CODE"));
        EXPECT_EQ(run.exit_code, 1) << run;
        EXPECT_EQ(run.err, "error: " + std::string(bad.message) + "\n");
        expect_unchanged(before, snapshot(sample.folder()));
    }
}

// The delta tool kills the run while both the image and the patch are partial files: nothing
// under the final names changes, and the next run into the folder works as if nothing happened.
TEST(MachineFaults, RunKilledMidWriteChangesNothingAndTheNextRunSucceeds) {
    const SampleRun sample;
    write_tool(sample, "bin/xdelta3", "eval patch=\\${$#}\nprintf 'VCD' > \"$patch\"\nkill -9 $PPID\n");
    write_text(sample / "output.iso", kEarlierOutput);
    fs::create_directory(sample / "seeds");
    write_text(sample / "seeds/CODE.xdelta", kEarlierOutput);
    const auto before = snapshot(sample.folder());

    const ProgramResult killed = cli_with_path(sample, (sample / "bin").string(), with_code("CODE"));
    EXPECT_EQ(killed.exit_code, -1) << killed;
    auto after = snapshot(sample.folder());
    EXPECT_EQ(after.at("output.iso"), before.at("output.iso"));
    EXPECT_EQ(after.at("seeds/CODE.xdelta"), before.at("seeds/CODE.xdelta"));
    const std::vector<std::string> left = partial_leftovers(sample);
    EXPECT_FALSE(left.empty()) << "the kill came too late to test anything";

    // What the killed run left carries its marker, naming a process that is gone: the next run
    // clears it away (each partial folder as it makes its own beside the same name) and works.
    // Nothing else goes: not a folder a live run holds or names, not one without the marker
    // (a name alone proves nothing), not one holding a folder, not a name of another pattern.
    std::string boot;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
    const std::string marker = "pid " + std::to_string(::getpid()) + "\nboot " + boot + "\n";
    const std::vector<std::string> kept = {"output.iso.Live00.partial", "output.iso.Alive0.partial",
                                           "output.iso.backup.partial", "output.iso.Other0.partial",
                                           "output.iso.abc.partial",    "seeds/CODE.xdelta.partial"};
    for (const std::string& folder : kept) fs::create_directories(sample / folder);
    write_text(sample / "output.iso.Live00.partial/.pebblestorm-run", "pid 1\nboot x\n");
    const int live = lock_partial_folder(sample / "output.iso.Live00.partial");
    write_text(sample / "output.iso.Alive0.partial/.pebblestorm-run", marker);
    write_text(sample / "output.iso.backup.partial/output.iso", kEarlierOutput);
    write_text(sample / "output.iso.Other0.partial/.pebblestorm-run", "pid 999999999\nboot x\n");
    fs::create_directory(sample / "output.iso.Other0.partial/notes");

    const ProgramResult next = sample.cli(with_code("CODE"));
    ::close(live);
    ASSERT_EQ(next.exit_code, 0) << next;
    const ProgramResult restore = sample.run({"xdelta3", "-d", "-s", "melee.iso", "seeds/CODE.xdelta", "restored.iso"});
    ASSERT_EQ(restore.exit_code, 0) << restore;
    EXPECT_TRUE(sample.read("restored.iso") == sample.read("output.iso"));
    for (const std::string& path : left) EXPECT_FALSE(fs::exists(sample / path)) << path;
    for (const std::string& folder : kept) EXPECT_TRUE(fs::exists(sample / folder)) << folder;
    EXPECT_EQ(sample.read("output.iso.backup.partial/output.iso"), kEarlierOutput);
    EXPECT_FALSE(fs::exists(sample / "output.lock"));
}

TEST(MachineFaults, TwoRunsOnOneOutputLeaveOneWholeOutput) {
    const SampleRun sample;
    ASSERT_EQ(sample.cli(run_on("melee.iso", "a.iso")).exit_code, 0);
    ASSERT_EQ(sample.cli({"melee.iso", "b.iso", "t", ""}).exit_code, 0);
    const std::string a = sample.read("a.iso");
    const std::string b = sample.read("b.iso");
    ASSERT_NE(a, b);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto first = std::async(std::launch::async, [&] { return sample.cli(run_on("melee.iso", "same.iso")); });
        auto second = std::async(std::launch::async, [&] { return sample.cli({"melee.iso", "same.iso", "t", ""}); });
        const ProgramResult one = first.get();
        const ProgramResult two = second.get();
        EXPECT_EQ(one.exit_code, 0) << one;
        EXPECT_EQ(two.exit_code, 0) << two;
        const std::string same = sample.read("same.iso");
        EXPECT_TRUE(same == a || same == b) << first_difference(same, a);
        EXPECT_TRUE(partial_leftovers(sample).empty());
    }
}

// Two runs on one output that surely overlap: the first is held by its delta tool, its image,
// log and page finished in its partial folder. A second run refuses with --no-wait, changing
// nothing; without it, it says that it waits, and commits only after the first has committed
// all of its files. What stands at the output's names afterwards is one run's image, log and page.
TEST(MachineFaults, OverlappingRunsOnOneOutputTakeTurnsAndLeaveOneRunsFiles) {
    const SampleRun sample;
    const ProgramResult real = sample.run({"sh", "-c", "command -v xdelta3"});
    ASSERT_EQ(real.exit_code, 0) << real;
    const std::string held = (sample / "held").string(), release = (sample / "release").string();
    write_tool(sample, "bin/xdelta3",
               "PATH=/usr/bin:/bin\nfor patch; do :; done\ncase \"$patch\" in *HELD.xdelta)\n touch '" + held +
                   "'\n while [ ! -e '" + release + "' ]; do sleep 0.05; done;;\nesac\nexec " +
                   real.out.substr(0, real.out.find('\n')) + " \"$@\"\n");
    fs::create_directory(sample / "seeds");
    const std::string bin = (sample / "bin").string();
    const auto patched_image = [&](const std::string& code) {
        const ProgramResult restore =
            sample.run({"xdelta3", "-f", "-d", "-s", "melee.iso", "seeds/" + code + ".xdelta", "restored.iso"});
        EXPECT_EQ(restore.exit_code, 0) << restore;
        return sample.read("restored.iso");
    };
    const auto run_with = [&](const std::string& seed, const std::string& code, bool wait) {
        std::vector<std::string> arguments{"--log", "--report", "melee.iso", "out.iso", seed, "", code};
        if (!wait) arguments.insert(arguments.begin(), "--no-wait");
        return arguments;
    };

    RunningCli first(sample, run_with("s", "HELD", true), bin);
    for (int wait = 0; wait < 1200 && !fs::exists(held); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(held)) << "the first run never reached its delta tool: " << first.seen();
    EXPECT_FALSE(partial_leftovers(sample).empty());

    const auto before = snapshot(sample.folder());
    const ProgramResult refused = cli_with_path(sample, bin, run_with("t", "FREE", false));
    EXPECT_EQ(refused.exit_code, 1) << refused;
    EXPECT_EQ(refused.err, "error: cannot write the output image output.iso: another run is writing it\n");
    expect_unchanged(before, snapshot(sample.folder()));

    RunningCli second(sample, run_with("t", "FREE", true), bin);
    EXPECT_TRUE(second.wait_for("waiting for another run writing output.iso\n")) << second.seen();
    write_text(release, "");
    ASSERT_EQ(first.finish(), 0) << first.seen();
    ASSERT_EQ(second.finish(), 0) << second.seen();

    const std::string free_image = patched_image("FREE");
    EXPECT_NE(free_image, patched_image("HELD"));
    EXPECT_TRUE(sample.read("output.iso") == free_image) << first_difference(sample.read("output.iso"), free_image);
    const std::string hash = printed_seed_hash({0, second.seen(), ""});
    EXPECT_NE(sample.read("output.json").find("\"Seed Hash\": \"" + hash + "\""), std::string::npos);
    EXPECT_NE(sample.read("output.html").find("Pebblestorm spoilers: t<"), std::string::npos);
    EXPECT_TRUE(partial_leftovers(sample).empty());
    EXPECT_FALSE(fs::exists(sample / "output.lock"));
}

// Build-code mode runs xdelta3 from an absolute folder of the PATH only: programs of that name
// (or the old bundled name) in the working folder are never started, even with "." on the PATH.
TEST(MachineFaults, DeltaToolIsNeverTakenFromTheWorkingFolder) {
    const SampleRun sample;
    const ProgramResult real = sample.run({"sh", "-c", "command -v xdelta3"});
    ASSERT_EQ(real.exit_code, 0) << real;
    const fs::path real_folder = fs::path(real.out.substr(0, real.out.find('\n'))).parent_path();
    for (const char* name : {"xdelta.exe", "xdelta3"}) write_tool(sample, name, "touch ran\nexit 0\n");
    const ProgramResult run = cli_with_path(sample, ".::" + real_folder.string(), with_code("CODE"));
    ASSERT_EQ(run.exit_code, 0) << run;
    EXPECT_FALSE(fs::exists(sample / "ran"));
    const ProgramResult restore = sample.run({"xdelta3", "-d", "-s", "melee.iso", "seeds/CODE.xdelta", "restored.iso"});
    ASSERT_EQ(restore.exit_code, 0) << restore;
    EXPECT_TRUE(sample.read("restored.iso") == sample.read("output.iso"));
}

// A stop while the delta tool runs ends the tool too, and leaves nothing, not even the patches'
// folder it made; the tool here sends the stop itself and would otherwise sleep for ten minutes.
// One that ignores the request to end is killed a second later.
TEST(MachineFaults, StopWhileTheDeltaToolRunsEndsItAndLeavesNothing) {
    struct Case {
        const char* name;
        const char* tool;
        bool seeds_before;
    };
    const Case cases[] = {
        {"ends when asked", "kill -TERM $PPID\nexec /bin/sleep 600\n", true},
        {"ignores the request", "trap '' TERM\nkill -TERM $PPID\nexec /bin/sleep 600\n", true},
        {"no patches folder before", "kill -TERM $PPID\nexec /bin/sleep 600\n", false},
    };
    for (const Case& stop : cases) {
        SCOPED_TRACE(stop.name);
        const SampleRun sample;
        write_tool(sample, "bin/xdelta3", stop.tool);
        write_text(sample / "output.iso", kEarlierOutput);
        if (stop.seeds_before) fs::create_directory(sample / "seeds");
        const auto before = snapshot(sample.folder());
        const ProgramResult run = cli_with_path(sample, (sample / "bin").string(), with_code("CODE"));
        EXPECT_EQ(run.exit_code, 143) << run;
        EXPECT_EQ(run.err, "cancelled; nothing was written\n");
        expect_unchanged(before, snapshot(sample.folder()));
        EXPECT_EQ(fs::exists(sample / "seeds"), stop.seeds_before);
    }
}

// The source opened, then cut short by someone else: a read that reaches the missing part is an
// error naming the file, never a read past the end.
TEST(MachineFaults, SourceCutShortAfterOpeningIsAReadError) {
    const SampleRun sample;
    const SourceImage source(sample / "melee.iso");
    fs::resize_file(sample / "melee.iso", 0x1000);
    EXPECT_EQ(thrown_message([&] { (void)source.read(0x2000, 16); }),
              "cannot read the source image " + (sample / "melee.iso").string() + " at 0x2000: unexpected end of file");
}

// The same through the program, the cut coming at different moments of a run: each run ends
// with a whole output or one clear error, and never leaves a partial file.
TEST(MachineFaults, SourceCutShortDuringARunGivesAWholeOutputOrOneError) {
    const SampleRun sample;
    ASSERT_EQ(sample.cli(run_on("melee.iso", "whole.iso")).exit_code, 0);
    const std::string whole = sample.read("whole.iso");
    for (const int delay_ms : {0, 5, 20, 50, 100}) {
        SCOPED_TRACE(delay_ms);
        fs::copy_file(sample / "melee.iso", sample / "cut.iso", fs::copy_options::overwrite_existing);
        fs::remove(sample / "out.iso");
        auto run = std::async(std::launch::async, [&] { return sample.cli(run_on("cut.iso", "out.iso")); });
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        fs::resize_file(sample / "cut.iso", fs::file_size(sample / "cut.iso") / 2);
        const ProgramResult result = run.get();
        if (result.exit_code == 0) {
            EXPECT_TRUE(sample.read("out.iso") == whole) << first_difference(sample.read("out.iso"), whole);
        } else {
            EXPECT_EQ(result.exit_code, 1) << result;
            EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result;
            EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result;
            EXPECT_FALSE(fs::exists(sample / "out.iso"));
        }
        EXPECT_TRUE(partial_leftovers(sample).empty());
    }
}

}  // namespace
}  // namespace pebble::test
