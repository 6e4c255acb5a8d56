// What a run may take beside its output and what it must refuse: the lock is a file of its own
// making, never a player's; names that would share a log share a lock; and the walk that guards
// the files a run reads refuses where it cannot see, as an ordinary user sees it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run/folder_snapshot.hpp"
#include "run/refusal.hpp"
#include "run/sample_run.hpp"
#include "support/program_paths.hpp"
#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"
#include "util/file_io.hpp"
#include "util/output_lock.hpp"
#include "util/stale_partials.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& path, const std::string& text) {
    write_whole_file(path, Bytes(text.begin(), text.end()));
}

std::string not_ours(const std::string& output, const std::string& lock, const std::string& what) {
    return "cannot write the output image " + output + ": " + lock + ", where its lock goes, is " + what +
           " and not a lock of this program; it is left as it is (move it away or choose another output)";
}

TEST(OutputSet, AFileAtTheLocksNameThatIsNotOursIsNeverTakenNorRemoved) {
    struct Case {
        std::string name;
        std::string output;
        std::string lock;
        std::string content;
        std::string what;
    };
    const std::vector<Case> cases = {
        {"a project's lock file", "flake", "flake.lock", "{ \"nodes\": {} }\n", "a file of other content"},
        {"an earlier image named like a lock", "game.iso", "game.lock", "an earlier image", "a file of other content"},
        {"an empty file", "out.iso", "out.lock", "", "an empty file"},
        {"our mark with more after it", "out.iso", "out.lock", "pebblestorm output lock\nmine",
         "a file of other content"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        const SampleRun sample;
        write_text(sample / bad.lock, bad.content);
        expect_refused(sample, run_on("melee.iso", bad.output), not_ours(bad.output, bad.lock, bad.what));
        EXPECT_EQ(sample.read(bad.lock), bad.content);
    }
}

TEST(OutputSet, ALockLeftByAKilledRunIsTakenOverAndRemoved) {
    const SampleRun sample;
    write_text(sample / "out.lock", "pebblestorm output lock\n");
    const ProgramResult run = sample.cli(run_on("melee.iso", "out.iso"));
    EXPECT_EQ(run.exit_code, 0) << run;
    EXPECT_FALSE(fs::exists(sample / "out.lock"));
}

// A look-alike partial folder whose marker is a FIFO is no run's: it is
// left as it is, and nothing the run opens waits on it (the run is given 10 s where it takes one).
TEST(OutputSet, AMarkerThatIsNoRegularFileIsNeverOpenedToWait) {
    const SampleRun sample;
    fs::create_directory(sample / "out.iso.ABCDEF.partial");
    ASSERT_EQ(::mkfifo((sample / "out.iso.ABCDEF.partial/.pebblestorm-run").c_str(), 0644), 0);
    const ProgramResult run = sample.run({"timeout", "10", kCliPath, "melee.iso", "out.iso", "s", ""});
    EXPECT_EQ(run.exit_code, 0) << run;
    EXPECT_TRUE(fs::is_fifo(sample / "out.iso.ABCDEF.partial/.pebblestorm-run"));
}

// A partial folder gets its final name only with its marker inside; under its pending name, a
// folder whose maker died before the marker is empty and held by nobody, and is cleared.
TEST(OutputSet, PendingFoldersOfKilledRunsAreClearedAndNothingElse) {
    const SampleRun sample;
    const std::vector<std::string> cleared = {"out.iso.Pend00.pending", "out.iso.Pend01.pending"};
    const std::vector<std::string> kept = {"out.iso.Pend02.pending", "out.iso.Pend03.pending"};
    for (const std::string& folder : cleared) fs::create_directory(sample / folder);
    for (const std::string& folder : kept) fs::create_directory(sample / folder);
    write_text(sample / "out.iso.Pend01.pending/.pebblestorm-run", "pid 999999999\nboot another\n");
    const int live = lock_partial_folder(sample / "out.iso.Pend02.pending");
    write_text(sample / "out.iso.Pend03.pending/notes", "a player's notes");
    const ProgramResult run = sample.cli(run_on("melee.iso", "out.iso"));
    ::close(live);
    EXPECT_EQ(run.exit_code, 0) << run;
    for (const std::string& folder : cleared) EXPECT_FALSE(fs::exists(sample / folder)) << folder;
    for (const std::string& folder : kept) EXPECT_TRUE(fs::exists(sample / folder)) << folder;
    EXPECT_EQ(sample.read("out.iso.Pend03.pending/notes"), "a player's notes");
}

// A making of the kit killed between putting a file in place and removing its partial folder
// leaves the folder beside a kit file that runs never write: runs clear it too.
TEST(OutputSet, LeftoversOfAKilledKitMakingAreClearedByTheNextRun) {
    const SampleRun sample;
    for (const char* folder : {"Data/kit.json.Kit000.partial", "Data/patched.dol.Kit001.partial"}) {
        fs::create_directory(sample / folder);
        write_text(sample / folder / ".pebblestorm-run", "pid 999999999\nboot another\n");
    }
    const ProgramResult run = sample.cli(run_on("melee.iso", "out.iso"));
    EXPECT_EQ(run.exit_code, 0) << run;
    EXPECT_FALSE(fs::exists(sample / "Data/kit.json.Kit000.partial"));
    EXPECT_FALSE(fs::exists(sample / "Data/patched.dol.Kit001.partial"));
}

TEST(OutputSet, NamesThatShareALogShareTheLock) {
    const TempFolder folder;
    EXPECT_EQ(lock_path(folder / "a"), lock_path(folder / "a.iso"));
    EXPECT_EQ(lock_path(folder / "a.ISO"), folder / "a.lock");
    const OutputLock held(folder / "a.iso", nullptr, nullptr);
    EXPECT_EQ(thrown_message([&] { OutputLock(folder / "a", nullptr, nullptr); }),
              "cannot write the output image " + (folder / "a").string() + ": another run is writing it");
}

TEST(OutputSet, ARunReplacingAnOutputTakesItsEarlierLogAndPageWithIt) {
    struct Case {
        std::vector<std::string> options;
        bool log_stays;
        bool page_stays;
        std::string note;
    };
    const std::vector<Case> cases = {
        {{},
         false,
         false,
         "Replaced the earlier out.iso; removed its earlier log out.json and spoiler page out.html, which this run "
         "does not write\n"},
        {{"--log"},
         true,
         false,
         "Replaced the earlier out.iso with its log out.json; removed its earlier spoiler page out.html, which this "
         "run does not write\n"},
        {{"--log", "--report"},
         true,
         true,
         "Replaced the earlier out.iso with its log out.json and spoiler page out.html\n"},
    };
    for (const Case& replacing : cases) {
        SCOPED_TRACE(testing::PrintToString(replacing.options));
        const SampleRun sample;
        ASSERT_EQ(sample.cli({"--log", "--report", "--quiet", "melee.iso", "out.iso", "first", ""}).exit_code, 0);
        const std::string first_log = sample.read("out.json");
        std::vector<std::string> arguments = replacing.options;
        for (const char* argument : {"--quiet", "melee.iso", "out.iso", "second", ""}) arguments.emplace_back(argument);
        const ProgramResult run = sample.cli(arguments);
        ASSERT_EQ(run.exit_code, 0) << run;
        EXPECT_NE(run.out.find(replacing.note), std::string::npos) << run;
        EXPECT_EQ(fs::exists(sample / "out.json"), replacing.log_stays);
        EXPECT_EQ(fs::exists(sample / "out.html"), replacing.page_stays);
        if (replacing.log_stays) {
            EXPECT_NE(sample.read("out.json"), first_log);
        }
    }
    // A file beside a new output belongs to nobody's run, and stays.
    const SampleRun sample;
    write_text(sample / "new.json", "a player's notes");
    ASSERT_EQ(sample.cli(run_on("melee.iso", "new.iso")).exit_code, 0);
    EXPECT_EQ(sample.read("new.json"), "a player's notes");
}

TEST(OutputSet, AnEarlierLogThatIsAFileTheRunReadsIsRefused) {
    const SampleRun sample;
    write_text(sample / "mine.iso", "an earlier output");
    fs::create_hard_link(sample / "Data/options.json", sample / "mine.json");
    expect_refused(sample, run_on("melee.iso", "mine.iso"),
                   "the earlier log mine.json is the data file Data/options.json itself; choose another path");
}

// Permissions stop an ordinary user only: as root the run would see everything.
TEST(OutputSet, AFolderTheUserCannotReadStopsTheRunBeforeItWritesAnything) {
    struct Case {
        std::string folder;
        std::string output;
    };
    const std::vector<Case> cases = {
        {"music/lost+found", "music/yoshi/story.hps"},
        {"Data/private", "Data/options.json"},
        {"Textures/CSS/old", "Textures/CSS/MnSlChr-rando.usd"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.folder);
        const SampleRun sample(0, true);
        sample.hand_to_user();
        // Made after the hand-over: the tests' own (root's, in CI), closed to the user.
        fs::create_directory(sample / bad.folder);
        fs::permissions(sample / bad.folder, fs::perms::owner_all);
        if (::geteuid() != 0) fs::permissions(sample / bad.folder, fs::perms::none);
        const auto before = snapshot(sample.folder());
        const ProgramResult run = sample.cli_as_user({"melee.iso", bad.output, "s", "|hitbox_damage 1:4|"});
        fs::permissions(sample / bad.folder, fs::perms::owner_all);
        EXPECT_EQ(run.exit_code, 1) << run;
        EXPECT_EQ(run.err, "error: cannot read the folder " + bad.folder + ", so the run cannot tell whether " +
                               bad.output + " is one of the files it reads: Permission denied\n");
        expect_unchanged(before, snapshot(sample.folder()));
    }
}

}  // namespace
}  // namespace pebble::test
