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

// The forms that do not run see the same folder as a run, and name its files as the player,
// elsewhere, can open them.
TEST(ProgramFolderRun, StartedElsewhereKitExplainAndFlagListUseTheProgramFolder) {
    const TempFolder root;
    const fs::path home = root / "xdg/Pebblestorm";
    sample::SampleOptions without_kit;
    without_kit.kit = false;
    sample::write_working_folder(home, without_kit);
    fs::create_directory(root / "elsewhere");
    const auto cli = [&](const std::vector<std::string>& arguments) {
        std::vector<std::string> command{"env", "XDG_DATA_HOME=" + (root / "xdg").string(), kCliPath};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return run_program(command, root / "elsewhere");
    };

    const ProgramResult made = cli({"--make-kit", "../xdg/Pebblestorm/melee.iso"});
    ASSERT_EQ(made.exit_code, 0) << made;
    // The description comes last, once the files it describes are in place.
    EXPECT_TRUE(made.out.starts_with("Wrote " + (home / "Data/patched.dol").string() + "\n")) << made;
    EXPECT_NE(made.out.find("Wrote " + (home / "Data/colors.json").string() + "\nWrote " +
                            (home / "Data/kit.json").string() + "\n"),
              std::string::npos)
        << made;
    EXPECT_TRUE(fs::is_regular_file(home / "Data/kit.json"));
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));

    const std::string lacking =
        "this game kit was made from your disc; its executable does not play animation speed "
        "changes";
    const ProgramResult explained = cli({"--explain", "|animation_normal 0.8:1.25|"});
    EXPECT_EQ(explained.exit_code, 1) << explained;
    EXPECT_EQ(explained.err, "error: " + lacking + "\n");

    const ProgramResult listed = cli({"--list-flags"});
    ASSERT_EQ(listed.exit_code, 0) << listed;
    EXPECT_TRUE(listed.out.starts_with("Standard Flags (" + (home / "Data/standard.json").string() + ")\n")) << listed;
    EXPECT_NE(listed.out.find("    commands: |animation_normal 0.8:1.25|\n    "), std::string::npos) << listed;
    EXPECT_NE(
        listed.out.find(".\n    this game kit cannot run it: command |animation_normal 0.8:1.25|: " + lacking + "\n"),
        std::string::npos)
        << listed;
    // What the kit can run carries no such line.
    const std::size_t hitboxes = listed.out.find("  /random_hitboxes/");
    ASSERT_NE(hitboxes, std::string::npos);
    EXPECT_EQ(listed.out.substr(hitboxes, listed.out.find("\n  /", hitboxes + 1) - hitboxes).find("cannot run"),
              std::string::npos)
        << listed;
}

}  // namespace
}  // namespace pebble::test
