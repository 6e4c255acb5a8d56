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

}  // namespace
}  // namespace pebble::test
