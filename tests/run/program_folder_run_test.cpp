// The command line started outside the program's folder: it finds its files in the per-user
// folder and keeps the paths it was given as they were meant, or says where it looked.
#include <gtest/gtest.h>

#include <filesystem>

#include "run/sample_run.hpp"
#include "sample_disc.hpp"
#include "support/program_paths.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

TEST(ProgramFolderRun, StartedElsewhereItFindsThePerUserFolderAndKeepsTheGivenPaths) {
    const TempFolder root;
    sample::write_working_folder(root / "xdg/Pebblestorm", sample::SampleOptions{});
    fs::create_directory(root / "elsewhere");
    const ProgramResult result = run_program({"env", "XDG_DATA_HOME=" + (root / "xdg").string(), kCliPath,
                                              "../xdg/Pebblestorm/melee.iso", "mine.iso", "abc", ""},
                                             root / "elsewhere");
    ASSERT_EQ(result.exit_code, 0) << result;
    EXPECT_GT(fs::file_size(root / "elsewhere/mine.iso"), 1u << 20);
    EXPECT_FALSE(fs::exists(root / "xdg/Pebblestorm/mine.iso"));
}

// Like the paths given, the build-code mode's image and patches folder belong where the player
// started; the clean image is the program folder's.
TEST(ProgramFolderRun, BuildCodeModeStartedElsewhereWritesWhereItWasStarted) {
    const TempFolder root;
    sample::write_working_folder(root / "xdg/Pebblestorm", sample::SampleOptions{});
    fs::create_directory(root / "elsewhere");
    const ProgramResult result = run_program({"env", "XDG_DATA_HOME=" + (root / "xdg").string(), kCliPath,
                                              "../xdg/Pebblestorm/melee.iso", "output.iso", "abc", "", "CODE"},
                                             root / "elsewhere");
    ASSERT_EQ(result.exit_code, 0) << result;
    EXPECT_TRUE(fs::is_regular_file(root / "elsewhere/output.iso"));
    EXPECT_TRUE(fs::is_regular_file(root / "elsewhere/seeds/CODE.xdelta"));
    EXPECT_FALSE(fs::exists(root / "xdg/Pebblestorm/output.iso"));
    EXPECT_FALSE(fs::exists(root / "xdg/Pebblestorm/seeds"));
}

// A folder name from the environment or the command line may hold anything; the messages that
// name it can neither start a line of their own nor colour one.
TEST(ProgramFolderRun, FolderNamesInMessagesAreEscaped) {
    const TempFolder root;
    fs::create_directory(root / "elsewhere");
    const std::string hostile = "/tmp/no\n\x1b[31mSeed hash: FORGED";
    const ProgramResult search =
        run_program({"env", "XDG_DATA_HOME=" + hostile, kCliPath, "a.iso", "b.iso", "s", ""}, root / "elsewhere");
    EXPECT_EQ(search.exit_code, 1) << search;
    EXPECT_NE(search.err.find("/tmp/no\\n\\x1b[31mSeed hash: FORGED/Pebblestorm"), std::string::npos) << search;
    const ProgramResult change = run_program({kCliPath, "-C", hostile, "a.iso", "b.iso", "s", ""}, root / "elsewhere");
    EXPECT_EQ(change.exit_code, 1) << change;
    EXPECT_EQ(change.err,
              "error: cannot change to the folder /tmp/no\\n\\x1b[31mSeed hash: FORGED: No such file or directory\n");
    for (const ProgramResult* result : {&search, &change}) EXPECT_EQ(result->err.find('\x1b'), std::string::npos);
}

TEST(ProgramFolderRun, NoProgramFolderAnywhereNamesTheFoldersTriedAndWritesNothing) {
    const TempFolder root;
    fs::create_directory(root / "elsewhere");
    const ProgramResult result =
        run_program({"env", "XDG_DATA_HOME=" + (root / "xdg").string(), kCliPath, "melee.iso", "mine.iso", "abc", ""},
                    root / "elsewhere");
    EXPECT_EQ(result.exit_code, 1) << result;
    EXPECT_NE(result.err.find("error: none of these folders holds Data/options.json:\n  " +
                              (root / "elsewhere").string() + "\n  " + fs::path(kCliPath).parent_path().string() +
                              "\n  " + (root / "xdg/Pebblestorm").string() + "\nPut the folder Data"),
              std::string::npos)
        << result;
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

}  // namespace
}  // namespace pebble::test
