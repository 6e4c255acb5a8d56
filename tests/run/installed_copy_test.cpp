// An installed copy's per-user folder: made once with copies of what the player changes, links
// to everything else that comes with the program.
#include "run/installed_copy.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"
#include "util/bytes.hpp"
#include "util/file_io.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    write_whole_file(path, Bytes(text.begin(), text.end()));
}

// Opens the path as any reader would, so for a link it gives the content of the file the link
// leads to.
std::string read_text(const fs::path& path) {
    const Bytes bytes = read_whole_file(path);
    return std::string(bytes.begin(), bytes.end());
}

// PREFIX/bin beside PREFIX/share/pebblestorm/Data, as the package lays them out.
struct InstalledTree {
    // Members are initialized in the order they are declared, and the three paths below are built
    // from root, so it has to stay first.
    TempFolder root;
    fs::path programs = root / "usr/bin";
    fs::path shipped = root / "usr/share/pebblestorm/Data";
    // Just a path: the constructor does not make this folder, and one test relies on its absence.
    fs::path user = root / "home/.local/share/Pebblestorm";

    InstalledTree() {
        fs::create_directories(programs);
        // Each shipped file contains its own name, so a test can tell from the content which file
        // a copy or link leads to.
        for (const char* name : {"options.json", "custom.json", "standard.json", "blank.mth"})
            write_text(shipped / name, std::string("shipped ") + name);
    }
};

TEST(InstalledCopy, FirstStartCopiesWhatThePlayerChangesAndLinksTheRest) {
    const InstalledTree tree;
    EXPECT_EQ(prepare_installed_copy(tree.programs, tree.user), tree.user);
    for (const char* copied : {"options.json", "custom.json"}) {
        SCOPED_TRACE(copied);
        EXPECT_FALSE(fs::is_symlink(tree.user / "Data" / copied));
        EXPECT_EQ(read_text(tree.user / "Data" / copied), std::string("shipped ") + copied);
    }
    for (const char* linked : {"standard.json", "blank.mth"}) {
        SCOPED_TRACE(linked);
        // Ends the test if this is no link, because read_symlink would throw on a regular file.
        ASSERT_TRUE(fs::is_symlink(tree.user / "Data" / linked));
        // The link must hold the full, resolved path of the shipped file, which works from any
        // current folder.
        EXPECT_EQ(fs::read_symlink(tree.user / "Data" / linked), fs::canonical(tree.shipped / linked));
    }
}

TEST(InstalledCopy, LaterStartsKeepThePlayersFilesAndRenewOldLinks) {
    const InstalledTree tree;
    ASSERT_TRUE(prepare_installed_copy(tree.programs, tree.user));
    write_text(tree.user / "Data/options.json", "the player's options");
    // Removing the link first makes the new file a regular one in the player's folder, whatever
    // writing to a link would do.
    fs::remove(tree.user / "Data/standard.json");
    write_text(tree.user / "Data/standard.json", "the player's own catalogue");
    fs::remove(tree.user / "Data/blank.mth");
    // Leads to a folder that does not exist, like a link left behind when the program has moved. A
    // regular file under a linked name is kept, but a link like this is replaced.
    fs::create_symlink(tree.root / "an/older/install/blank.mth", tree.user / "Data/blank.mth");
    write_text(tree.shipped / "gecko.json", "shipped by an upgrade");

    // No value means that no folder was made by this call, even though it renewed a link and added
    // one for the new file.
    EXPECT_EQ(prepare_installed_copy(tree.programs, tree.user), std::nullopt);  // made before
    EXPECT_EQ(read_text(tree.user / "Data/options.json"), "the player's options");
    EXPECT_EQ(read_text(tree.user / "Data/standard.json"), "the player's own catalogue");
    EXPECT_EQ(read_text(tree.user / "Data/blank.mth"), "shipped blank.mth");
    EXPECT_EQ(read_text(tree.user / "Data/gecko.json"), "shipped by an upgrade");
}

// Three reasons to do nothing: no user folder is known, the program has a Data folder beside it,
// or no shipped Data lies where the program's place leads. The last check shows that none of the
// calls made the folder.
TEST(InstalledCopy, APortableCopyOrAnUnknownUserFolderIsLeftAlone) {
    const InstalledTree tree;
    EXPECT_EQ(prepare_installed_copy(tree.programs, fs::path()), std::nullopt);
    write_text(tree.root / "portable/Data/options.json", "{}");
    EXPECT_EQ(prepare_installed_copy(tree.root / "portable", tree.user), std::nullopt);
    fs::create_directories(tree.root / "opt/bin");
    EXPECT_EQ(prepare_installed_copy(tree.root / "opt/bin", tree.user), std::nullopt);  // nothing shipped
    EXPECT_FALSE(fs::exists(tree.user));
}

TEST(InstalledCopy, AUserFolderThatCannotBeMadeIsNamed) {
    const InstalledTree tree;
    // A regular file takes the place of the user folder's parent, so making the folder has to
    // fail.
    write_text(tree.root / "home/.local/share", "a file where the folder goes");
    const std::string message = thrown_message([&] { (void)prepare_installed_copy(tree.programs, tree.user); });
    // rfind with position 0 tests whether the message starts with this text. What follows the
    // colon is left open.
    EXPECT_EQ(message.rfind("cannot make your Pebblestorm folder " + tree.user.string() + ": ", 0), 0u) << message;
}

}  // namespace
}  // namespace pebble::test
