/*
 * Exercises DiscImage on a small image that the fixture writes to a temporary folder. The tests
 * open damaged copies, write header words, the title and the executable, look files up, load their
 * data and replace them. Writes and replacements are held by the open image and show up in later
 * reads, while the source file stays as it was. Within a test, changes to the fixture's disc
 * therefore add up, and its messages list collects what the image reports, so the order of the
 * steps matters.
 */
#include "disc/disc_image.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "disc/banner.hpp"
#include "disc/tiny_disc.hpp"
#include "support/thrown_message.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

using test::kTinyDolOffset;
using test::kTinyDolSize;
using test::kTinyFstOffset;
using test::thrown_message;
using test::TinyDiscTest;

// Encodes a value in the big-endian order of the disc's header words, ready for seek_and_write.
Bytes be32(std::uint32_t value) {
    Bytes bytes(4);
    write_be32(bytes, 0, value);
    return bytes;
}

// Copies size bytes from offset on. There is no range check, so the caller must keep offset + size
// within the buffer.
Bytes part(const Bytes& bytes, std::size_t offset, std::size_t size) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

// Each case spoils a sound image in one place and compares the whole message, so it also fixes
// which check answers first.
TEST_F(TinyDiscTest, RefusesImagesThatAreNotGameCubeImages) {
    const std::string path = (folder / "bad.iso").string();
    const std::string table_size = std::to_string(test::file_table(standard_files()).size());
    const auto with_word = [&](std::uint64_t offset, std::uint32_t value) {
        Bytes image = source_bytes;
        write_be32(image, offset, value);
        return image;
    };
    // d.dat takes 16 bytes from 0x6000, so a cut at 0x6008 keeps half of it while the header and
    // the file table stay whole.
    Bytes cut_in_d = source_bytes;
    cut_in_d.resize(0x6008);
    const std::string kCutShort =
        "; the image is cut short or trimmed: make a full 1:1 copy of your disc (1,459,978,240 bytes) and use that";
    // The values sit on the borders: 0x43F is the last header byte, 0x601 lies one past the
    // table's start, and 14543 is one byte short of 1,212 entries of 12 bytes.
    const struct {
        std::string name;
        Bytes image;
        std::string message;
    } cases[] = {
        {"shorter than the header", Bytes(DiscImage::kHeaderSize - 1, 0),
         "the source image " + path + " is not a GameCube image: it is 1087 bytes, shorter than a disc header"},
        {"wrong magic word", with_word(0x1C, 0xC2339F3E),
         "the source image " + path + " is not a GameCube image: its magic word at 0x1C is 0xC2339F3E, not 0xC2339F3D"},
        {"executable inside the header", with_word(0x420, 0x43F),
         "the source image's executable at 0x43F does not lie between the header and the file table at 0x600"},
        {"executable behind the file table", with_word(0x420, 0x601),
         "the source image's executable at 0x601 does not lie between the header and the file table at 0x600"},
        {"file table starts inside but ends outside the image", with_word(0x424, 0x8000),
         "the source image's file table at 0x8000 (" + table_size + " bytes) lies outside the image (0x8123 bytes)" +
             kCutShort},
        {"file table larger than the image", with_word(0x428, 0x10000),
         "the source image's file table at 0x600 (65536 bytes) lies outside the image (0x8123 bytes)" + kCutShort},
        {"file table shorter than its entries", with_word(0x428, 14543),
         "the file table is 14543 bytes, shorter than its 1,212 entries (14544 bytes)"},
        {"a file ends outside the image", cut_in_d,
         "the source image's file d.dat at 0x6000 (16 bytes) lies outside the image (0x6008 bytes)" + kCutShort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_whole_file(path, c.image);
        EXPECT_EQ(thrown_message([&] { DiscImage(path, [](const std::string&) {}); }), c.message);
    }
    EXPECT_EQ(thrown_message([&] { DiscImage(folder / "missing.iso", [](const std::string&) {}); }),
              "cannot open the source image " + (folder / "missing.iso").string() + ": No such file or directory");
}

TEST_F(TinyDiscTest, HeaderWordsAndRegionsFollowWrites) {
    EXPECT_EQ(disc->dol_offset(), kTinyDolOffset);
    EXPECT_EQ(disc->fst_offset(), kTinyFstOffset);
    EXPECT_EQ(disc->fst_size(), test::file_table(standard_files()).size());
    EXPECT_EQ(disc->seek_and_read(disc->fst_offset(), disc->fst_size()), test::file_table(standard_files()));
    EXPECT_EQ(disc->get_dol(), part(source_bytes, kTinyDolOffset, kTinyDolSize));

    disc->seek_and_write(0x420, be32(0x480));
    // Byte 0x427 is the lowest of the big-endian word at 0x424, so the table offset goes from
    // 0x600 to 0x610. A write smaller than a word must still reach the decoded offset.
    disc->seek_and_write(0x427, Bytes{0x10});  // one byte of a word
    disc->seek_and_write(0x490, Bytes{1, 2, 3});
    disc->seek_and_write(0x610, Bytes{4, 5});
    EXPECT_EQ(disc->dol_offset(), 0x480u);
    EXPECT_EQ(disc->fst_offset(), 0x610u);
    // The executable's size is the distance to the file table, 0x610 - 0x480 = 0x190, so moving
    // either offset changes it.
    EXPECT_EQ(disc->dol_size(), 0x190u);
    Bytes dol = part(source_bytes, 0x480, 0x190);
    std::copy_n(Bytes{1, 2, 3}.begin(), 3, dol.begin() + 0x10);
    EXPECT_EQ(disc->get_dol(), dol);
    // Only the table's offset was moved, not its bytes: the region now begins 0x10 further into
    // the source, with the two written bytes on top.
    Bytes table = part(source_bytes, 0x610, disc->fst_size());
    std::copy_n(Bytes{4, 5}.begin(), 2, table.begin());
    EXPECT_EQ(disc->seek_and_read(disc->fst_offset(), disc->fst_size()), table);
    EXPECT_EQ(read_whole_file(source_path()), source_bytes) << "the source was written to";
}

TEST_F(TinyDiscTest, GameNameFillsOnlyTheTitleField) {
    set_game_name(*disc, kGameTitle);
    Bytes header = part(source_bytes, 0, DiscImage::kHeaderSize);
    // The title field runs from 0x20 to 0x400, 992 bytes; what the title doesn't fill must be
    // zero.
    std::fill(header.begin() + 0x20, header.begin() + 0x400, 0);
    std::copy(kGameTitle.begin(), kGameTitle.end(), header.begin() + 0x20);
    EXPECT_EQ(disc->seek_and_read(0, DiscImage::kHeaderSize), header);
    EXPECT_EQ(disc->fst_offset(), kTinyFstOffset);

    // A title of exactly 992 bytes is accepted without a closing zero, and the header words from
    // 0x400 on must survive it. One more byte is refused.
    const std::string longest(992, 'x');
    set_game_name(*disc, longest);
    EXPECT_EQ(disc->seek_and_read(0x20, 992), Bytes(longest.begin(), longest.end()));
    EXPECT_EQ(disc->seek_and_read(0x400, 0x40), part(source_bytes, 0x400, 0x40));
    EXPECT_EQ(thrown_message([&] { set_game_name(*disc, longest + "x"); }),
              "the game title is longer than the header's 992-byte title field");
}

TEST_F(TinyDiscTest, PatchedExecutableMustFitTheRegion) {
    const auto patched = folder / "patched.dol";
    write_whole_file(patched, Bytes(0x40, 0xEE));
    disc->write_dol(disc->read_patched_dol(patched));
    Bytes dol = part(source_bytes, kTinyDolOffset, kTinyDolSize);
    std::fill_n(dol.begin(), 0x40, 0xEE);  // the region's bytes behind the shorter file stay
    EXPECT_EQ(disc->get_dol(), dol);

    // A file of exactly the region's 256 bytes still fits; the next step tries 257.
    write_whole_file(patched, Bytes(kTinyDolSize, 0xDD));
    disc->write_dol(disc->read_patched_dol(patched));
    EXPECT_EQ(disc->get_dol(), Bytes(kTinyDolSize, 0xDD));

    write_whole_file(patched, Bytes(kTinyDolSize + 1, 0xCC));
    EXPECT_EQ(thrown_message([&] { disc->write_dol(disc->read_patched_dol(patched)); }),
              patched.string() + " is 257 bytes, larger than the image's executable region (256 bytes)");
    // After the refusal the region still holds the previous executable, and the file table right
    // behind it is untouched.
    EXPECT_EQ(disc->get_dol(), Bytes(kTinyDolSize, 0xDD));
    EXPECT_EQ(disc->seek_and_read(kTinyFstOffset, 4), part(source_bytes, kTinyFstOffset, 4));
}

// A request matches any part of a name, with case respected, and the first entry that contains it
// wins: ".dat" gives a.dat. A miss returns null and reports a message; required_file_data reports
// the same message and then throws.
TEST_F(TinyDiscTest, MissingFileIsASoftFailure) {
    EXPECT_EQ(disc->find_file("e.da")->name, "e.dat");
    EXPECT_EQ(disc->find_file(".dat")->name, "a.dat");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(disc->find_file("sub"), nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{"No file found with name: sub"});
    EXPECT_EQ(thrown_message([&] { disc->required_file_data("E.dat"); }), "the image has no file named E.dat");
    EXPECT_EQ(messages.back(), "No file found with name: E.dat");
}

TEST_F(TinyDiscTest, FileDataIsLoadedOnFirstUseAndShared) {
    MeleeFile& b = *disc->find_file("b.dat");
    EXPECT_EQ(b.file_data, nullptr);
    const SharedBytes data = disc->file_data(b);
    EXPECT_EQ(*data, test::counting(0x40, 0xB0));
    // Compares pointers, not contents: later calls must hand out the same buffer, so that a change
    // made through one holder is seen by the others.
    EXPECT_EQ(disc->file_data(b), data);
    EXPECT_EQ(disc->required_file_data("b.dat"), data);
    // An empty file yields an empty buffer rather than a null pointer.
    EXPECT_TRUE(disc->file_data(*disc->find_file("c.dat"))->empty());
}

// Offsets of a.dat, c.dat, e.dat, b.dat and d.dat (storage order) after one replacement.
using Offsets = std::map<std::string, std::uint32_t>;

// Keyed by name, so the comparison doesn't depend on the order of the entries, which a replacement
// can change.
Offsets offsets_of(FST& fst) {
    Offsets offsets;
    for (const MeleeFile& file : fst.entries) offsets[file.name] = file.offset();
    return offsets;
}

// Files behind the replaced one move by the size difference, rounded up to a multiple of 4, and
// the gaps between them stay. For e.dat, 8 bytes become 108, so b.dat goes from 0x5000 to 0x5064;
// for b.dat, 3 more bytes move d.dat by 4.
TEST_F(TinyDiscTest, ReplacementMovesOnlyTheFilesStoredBehind) {
    const struct {
        std::string name;
        std::string request;
        std::size_t new_size;
        Offsets offsets;
    } cases[] = {
        {"100 bytes longer",
         "e.dat",
         0x8 + 100,
         {{"a.dat", 0x4000}, {"c.dat", 0x4000}, {"e.dat", 0x4800}, {"b.dat", 0x5064}, {"d.dat", 0x6064}}},
        {"3 bytes longer: later files move by a whole word",
         "b.dat",
         0x40 + 3,
         {{"a.dat", 0x4000}, {"c.dat", 0x4000}, {"e.dat", 0x4800}, {"b.dat", 0x5000}, {"d.dat", 0x6004}}},
        {"shorter: later files move to the front; its tie stays",
         "a.dat",
         0x10,
         {{"a.dat", 0x4000}, {"c.dat", 0x4000}, {"e.dat", 0x47E0}, {"b.dat", 0x4FE0}, {"d.dat", 0x5FE0}}},
        {"the empty file of a tie grows: it goes in front, and the file it sat at moves",
         "c.dat",
         0x20,
         {{"a.dat", 0x4020}, {"c.dat", 0x4000}, {"e.dat", 0x4820}, {"b.dat", 0x5020}, {"d.dat", 0x6020}}},
        {"the last file",
         "d.dat",
         0,
         {{"a.dat", 0x4000}, {"c.dat", 0x4000}, {"e.dat", 0x4800}, {"b.dat", 0x5000}, {"d.dat", 0x6000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the source anew, because moves from an earlier replacement would
        // otherwise shift the expected offsets.
        DiscImage fresh(source_path(), [](const std::string&) {});
        const auto data_file = folder / "new.bin";
        write_whole_file(data_file, test::counting(c.new_size, 0x77));
        fresh.replace_file(c.request, data_file);
        EXPECT_EQ(offsets_of(fresh.fst()), c.offsets);
        // Looked up after the replacement, since entries may be reordered by it and an earlier
        // reference could then name another file.
        MeleeFile& replaced = *fresh.find_file(c.request);
        EXPECT_EQ(replaced.size(), c.new_size);
        EXPECT_EQ(replaced.file_data, nullptr) << "the data stays in its file until something asks";
        EXPECT_EQ(*fresh.file_data(*fresh.find_file(c.request)), test::counting(c.new_size, 0x77));
        EXPECT_EQ(fresh.fst().fst_data, test::file_table(standard_files())) << "the table bytes change only at build";
    }
}

TEST_F(TinyDiscTest, AReplacementThatCannotBeReadIsAnErrorAndChangesNothing) {
    namespace fs = std::filesystem;
    fs::create_directory(folder / "folder.bin");
    // The link itself exists but its target doesn't, so it has to fail like a missing file.
    fs::create_symlink("removed.bin", folder / "dangling.bin");
    const auto path = [&](const char* name) { return (folder / name).string(); };
    const struct {
        const char* file;
        std::string message;
    } cases[] = {
        {"missing.bin", "cannot open b.dat's replacement " + path("missing.bin") + ": No such file or directory"},
        {"dangling.bin", "cannot open b.dat's replacement " + path("dangling.bin") + ": No such file or directory"},
        {"folder.bin", "b.dat's replacement " + path("folder.bin") + " is a folder, not a regular file"},
    };
    // A copy of the table entry, not a reference, so that a change made by a failed replacement
    // would show.
    const Bytes entry_before = disc->find_file("b.dat")->entry_data;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The cases share one disc, which works only because a failed replacement leaves no trace:
        // b.dat keeps its entry and d.dat behind it stays at 0x6000.
        EXPECT_EQ(thrown_message([&] { disc->replace_file("b.dat", folder / c.file); }), c.message);
        const MeleeFile& b = *disc->find_file("b.dat");
        EXPECT_EQ(b.entry_data, entry_before);
        EXPECT_EQ(b.replacement, nullptr);
        EXPECT_EQ(disc->find_file("d.dat")->offset(), 0x6000u);
    }
}

TEST_F(TinyDiscTest, ReplacingWithDataInMemoryInstallsThatBuffer) {
    const auto data = std::make_shared<Bytes>(test::counting(0x48, 0x11));
    disc->replace_file_data("b.dat", data);
    const MeleeFile& b = *disc->find_file("b.dat");
    // The entry holds the caller's buffer itself, not a copy, so later changes to that buffer also
    // reach the image.
    EXPECT_EQ(b.file_data, data);
    EXPECT_EQ(b.size(), 0x48u);
    // b.dat grows from 0x40 to 0x48 bytes, so d.dat moves by 8.
    EXPECT_EQ(disc->find_file("d.dat")->offset(), 0x6008u);
}

TEST_F(TinyDiscTest, ReplacingAMissingNameChangesNothing) {
    std::vector<Bytes> entries_before;
    for (const MeleeFile& file : disc->fst().entries) entries_before.push_back(file.entry_data);
    // The name is looked up before the path is used: an unknown name gives a message, where a
    // known one with this path would throw.
    disc->replace_file("zz.dat", folder / "does-not-exist.bin");  // the data file is never opened
    EXPECT_EQ(messages, std::vector<std::string>{"No file found with name: zz.dat"});
    disc->replace_file_data("zz.dat", std::make_shared<Bytes>(8));
    EXPECT_EQ(messages.size(), 2u);
    // Entries are compared by position, so this also catches a reordering; the null data shows
    // that nothing was loaded or installed.
    for (std::size_t i = 0; i < entries_before.size(); ++i) {
        EXPECT_EQ(disc->fst().entries[i].entry_data, entries_before[i]);
        EXPECT_EQ(disc->fst().entries[i].file_data, nullptr);
    }
}

}  // namespace
}  // namespace pebble
