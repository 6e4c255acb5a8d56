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
    EXPECT_TRUE(made.out.starts_with("Wrote " + (home / "Data/kit.json").string() + "\nWrote " +
                                     (home / "Data/patched.dol").string() + "\n"))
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
