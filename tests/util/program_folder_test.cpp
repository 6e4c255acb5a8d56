// Where the program finds its own files when it is started from somewhere else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"
#include "util/file_io.hpp"
#include "util/program_folder.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

// Makes `folder` pass for a program folder. Data/ is created first because the marker file is
// written inside it, and its text is an empty JSON object.
void make_program_folder(const fs::path& folder) {
    fs::create_directories(folder / "Data");
    write_whole_file(folder / kProgramMarker, Bytes{'{', '}'});
}

TEST(ProgramFolder, TheFirstFolderHoldingTheOptionsWins) {
    const TempFolder root;
    fs::create_directories(root / "started_here/Data");  // Data/ without the options is not the program's
    make_program_folder(root / "beside_program");
    make_program_folder(root / "user_data");
    // Two folders qualify, so the answer also shows that the order of the list decides.
    EXPECT_EQ(find_program_folder({root / "started_here", root / "beside_program", root / "user_data"}),
              root / "beside_program");
    // An empty path stands for a place that is not known and is passed over without an error.
    EXPECT_EQ(find_program_folder({fs::path(), root / "user_data"}), root / "user_data");
}

TEST(ProgramFolder, NoneHoldingItNamesEachFolderTriedOnceAndWhatToPutThere) {
    const TempFolder root;
    // "a" is given twice and the last path is empty, yet the message must list just "a" and "b",
    // in the order they were tried.
    const std::string message = thrown_message([&] {
        (void)find_program_folder({root / "a", root / "b", root / "a", fs::path()});
    });
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // message and leaves the rest free.
    EXPECT_EQ(message.rfind("none of these folders holds Data/options.json:\n  " + (root / "a").string() + "\n  " +
                                (root / "b").string() + "\nPut the folder Data that comes with Pebblestorm",
                            0),
              0u)
        << message;
}

// The same folder the window's toolkit names, so both front ends find one per-user folder.
TEST(ProgramFolder, UserDataFolderFollowsTheXdgRule) {
    // A `data_home` of nullopt means that XDG_DATA_HOME is unset for that case.
    struct Case {
        std::optional<std::string> data_home;
        std::string expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/Pebblestorm"},
        {"relative/data", "/home/player/.local/share/Pebblestorm"},  // ignored, as the rule says
        {std::nullopt, "/home/player/.local/share/Pebblestorm"},
    };
    // The environment belongs to the whole process, so the old values are put back for the tests
    // that run later. They are copied into strings because a later setenv may invalidate the
    // pointers getenv returned.
    const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* saved_data_home = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved_data =
        saved_data_home ? std::optional<std::string>(saved_data_home) : std::nullopt;
    ::setenv("HOME", "/home/player", 1);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.expected);
        if (each.data_home)
            ::setenv("XDG_DATA_HOME", each.data_home->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        // EXPECT rather than ASSERT: a mismatch must not leave the test before the environment is
        // restored below.
        EXPECT_EQ(user_data_folder(), fs::path(each.expected));
    }
    ::setenv("HOME", saved_home.c_str(), 1);
    if (saved_data)
        ::setenv("XDG_DATA_HOME", saved_data->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace pebble::test
