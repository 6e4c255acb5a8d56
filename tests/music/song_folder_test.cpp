#include "music/song_folder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_paths.hpp"
#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

namespace fs = std::filesystem;

TEST(SongCandidates, RegularHpsFilesInAnyCaseSortedByTheirBytes) {
    const test::TempFolder folder;
    for (const char* song : {"b.hps", "a.hps", "Z.HPS", "c.Hps", "\xC3\xA9t\xC3\xA9.hps", "B.hps", ".hps"}) {
        write_whole_file(folder / song, Bytes{1});
    }
    for (const char* other : {"notes.txt", "a.hps.bak", "hps", "a.hp"}) write_whole_file(folder / other, Bytes{2});
    fs::create_directory(folder / "x.hps");
    write_whole_file(folder / "x.hps" / "inside.hps", Bytes{3});
    fs::create_symlink("removed.hps", folder / "gone.hps");  // dangling
    fs::create_symlink("x.hps", folder / "folder_link.hps");
    fs::create_symlink("a.hps", folder / "alias.hps");  // a link to a song is that song

    // Capitals sort before small letters, and a multi-byte name after every ASCII one, whatever
    // the listing order or the locale.
    const std::vector<std::string> expected = {".hps",      "B.hps", "Z.HPS", "a.hps",
                                               "alias.hps", "b.hps", "c.Hps", "\xC3\xA9t\xC3\xA9.hps"};
    EXPECT_EQ(song_candidates(folder.path()), expected);
    EXPECT_TRUE(song_candidates(folder / "x.hps").size() == 1);
    EXPECT_EQ(test::thrown_message([&] { song_candidates(folder / "missing"); }),
              "cannot list the music folder " + (folder / "missing").string() + ": No such file or directory");
}

// Players name the folders from the README: it lists every category the table draws from.
TEST(SongFolder, TheReadmeListsEveryCategoryFolder) {
    const Bytes bytes = read_whole_file(fs::path(test::kTestsDir) / "../README.md");
    const std::string readme(bytes.begin(), bytes.end());
    for (const std::string& folder : category_folders()) {
        const std::string name = "`" + fs::path(folder).filename().string() + "`";
        EXPECT_NE(readme.find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace pebble
