// The layout an image is opened with, and where files go when replacements change their sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "disc/disc_image.hpp"
#include "disc/tiny_image.hpp"
#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

using test::counting;
using test::kTinyDolOffset;
using test::kTinyFstOffset;
using test::thrown_message;
using test::TinyFile;

constexpr std::uint64_t kGranule = DiscImage::kLengthGranule;

std::uint64_t table_end(const std::vector<TinyFile>& files) { return kTinyFstOffset + test::file_table(files).size(); }

class DiscLayoutTest : public ::testing::Test {
protected:
    std::unique_ptr<DiscImage> open(const Bytes& image) {
        write_whole_file(path(), image);
        return std::make_unique<DiscImage>(path(), [](const std::string&) {});
    }
    std::string refusal(const Bytes& image) {
        write_whole_file(path(), image);
        return thrown_message([&] { DiscImage(path(), [](const std::string&) {}); });
    }
    std::filesystem::path path() const { return folder / "source.iso"; }

    test::TempFolder folder;
};

TEST_F(DiscLayoutTest, RefusesImagesWhoseRangesOverlapOrWhoseTreeIsBroken) {
    const auto image_of = [](const std::vector<TinyFile>& files) { return test::tiny_image(files, 0x8000); };
    const std::vector<TinyFile> sound = {{"a.dat", 0x4000, counting(0x30, 1)}, {"b.dat", 0x4030, counting(8, 2)}};
    // A file whose bytes are those of the table where it lies, so that the image stays readable.
    std::vector<TinyFile> in_table = {{"a.dat", kTinyFstOffset + 0x100, Bytes(0x30)}};
    const Bytes table = test::file_table(in_table);
    in_table[0].data.assign(table.begin() + 0x100, table.begin() + 0x130);
    const auto with_table_word = [&](std::size_t entry_byte, std::uint32_t value) {
        Bytes image = image_of(sound);
        write_be32(image, kTinyFstOffset + entry_byte, value);
        return image;
    };
    Bytes nested =
        image_of({{"a.dat", 0x4000, counting(0x30, 1)}, {"outer", 0, Bytes(5), true}, {"inner", 0, Bytes(9), true}});
    const struct {
        std::string name;
        Bytes image;
        std::string message;
    } cases[] = {
        {"two files share bytes", image_of({{"a.dat", 0x4000, counting(0x30, 1)}, {"b.dat", 0x402F, counting(8, 2)}}),
         "the source image's file a.dat at 0x4000 (48 bytes) overlaps its file b.dat at 0x402F (8 bytes)"},
        {"a file inside another, listed first",
         image_of({{"b.dat", 0x4010, counting(8, 2)}, {"a.dat", 0x4000, counting(0x30, 1)}}),
         "the source image's file a.dat at 0x4000 (48 bytes) overlaps its file b.dat at 0x4010 (8 bytes)"},
        {"a file over the file table", image_of(in_table),
         "the source image's file table at 0x600 (14551 bytes) overlaps its file a.dat at 0x700 (48 bytes)"},
        {"a file over the executable region", image_of({{"a.dat", 0x4F0, counting(0x30, 1)}}),
         "the source image's file a.dat at 0x4F0 (48 bytes) overlaps its executable region at 0x500 (256 bytes)"},
        {"a file over the header", image_of({{"a.dat", 0x430, counting(0x30, 1)}}),
         "the source image's header at 0x0 (1088 bytes) overlaps its file a.dat at 0x430 (48 bytes)"},
        {"a huge root entry count", with_table_word(8, 0xFFFFFFFF),
         "the file table's root entry counts 4294967295 entries, not this game's 1,212"},
        {"one entry too many", with_table_word(8, 1213),
         "the file table's root entry counts 1213 entries, not this game's 1,212"},
        {"a root that is a file", with_table_word(0, 0), "the file table's root entry is a file, not a directory"},
        {"a directory whose next index loops back", with_table_word(3 * 12 + 8, 2),
         "file table entry 3 (at 0x24) is a directory that ends at entry 2; it must end after itself and inside "
         "its parent (at entries 4 to 1212)"},
        {"a directory that ends past the table", with_table_word(3 * 12 + 8, 1213),
         "file table entry 3 (at 0x24) is a directory that ends at entry 1213; it must end after itself and inside "
         "its parent (at entries 4 to 1212)"},
        {"a directory that ends past its parent", nested,
         "file table entry 3 (at 0x24) is a directory that ends at entry 9; it must end after itself and inside "
         "its parent (at entries 4 to 5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.image), c.message);
    }
    // Empty files occupy nothing, wherever they stand; nested directories that close in order are fine.
    EXPECT_EQ(refusal(image_of({{"a.dat", 0x4000, counting(0x30, 1)},
                                {"e1", 0x4010, {}},
                                {"e2", 0x700, {}},
                                {"outer", 0, Bytes(7), true},
                                {"inner", 0, Bytes(6), true},
                                {"b.dat", 0x4030, counting(8, 2)}})),
              "no error");
}

// Offsets of the named files after the steps.
std::vector<std::uint32_t> offsets(DiscImage& disc, const std::vector<std::string>& names) {
    std::vector<std::uint32_t> found;
    for (const std::string& name : names) found.push_back(disc.find_file(name)->offset());
    return found;
}

TEST_F(DiscLayoutTest, EmptyFilesMoveWithTheFileTheySitAt) {
    // Table order: the empty z1 before x.dat, the empty z2 after it, all at 0x4000.
    const std::vector<TinyFile> files = {{"z1.dat", 0x4000, {}},
                                         {"x.dat", 0x4000, counting(0x20, 1)},
                                         {"z2.dat", 0x4000, {}},
                                         {"y.dat", 0x4020, counting(0x10, 2)}};
    auto disc = open(test::tiny_image(files, 0x8000));
    disc->replace_file_data("z2.dat", std::make_shared<Bytes>(counting(0x8, 3)));
    EXPECT_EQ(offsets(*disc, {"z2.dat", "z1.dat", "x.dat", "y.dat"}),
              (std::vector<std::uint32_t>{0x4000, 0x4008, 0x4008, 0x4028}));
    // In offset order again: z2 now comes first.
    EXPECT_EQ(disc->find_file(".dat")->name, "z2.dat");
    // A non-empty file that grows keeps the empty file at its start.
    disc->replace_file_data("x.dat", std::make_shared<Bytes>(counting(0x30, 4)));
    EXPECT_EQ(offsets(*disc, {"z2.dat", "z1.dat", "x.dat", "y.dat"}),
              (std::vector<std::uint32_t>{0x4000, 0x4008, 0x4008, 0x4038}));
    disc->build_iso();
    EXPECT_EQ(disc->layout().read(0x4000, 0x48), [] {
        Bytes expected = counting(0x8, 3);
        for (const Bytes& part : {counting(0x30, 4), counting(0x10, 2)})
            expected.insert(expected.end(), part.begin(), part.end());
        return expected;
    }());
}

// The console reads the disc in 4-byte words: a size change moves later files by the next
// multiple of 4 at or above it, the file's own size stays exact, and the bytes between keep what
// the source had there.
TEST_F(DiscLayoutTest, LaterFilesMoveByWholeWords) {
    const std::vector<TinyFile> files = {{"a.dat", 0x4000, counting(0x20, 1)}, {"b.dat", 0x4040, counting(0x10, 2)}};
    Bytes source = test::tiny_image(files, 0x8000);
    std::fill(source.begin() + 0x4020, source.begin() + 0x4040, 0xEE);  // the gap, seen in the output
    const struct {
        std::uint32_t new_size;
        std::uint32_t b_offset;
    } cases[] = {
        {0x23, 0x4044},  // +3 moves by 4
        {0x24, 0x4044},  // +4
        {0x84, 0x40A4},  // +100
        {0x11, 0x4034},  // -15 moves by -12
        {0x10, 0x4030},  // -16
        {0x1F, 0x4040},  // -1 moves nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.new_size);
        auto disc = open(source);
        disc->replace_file_data("a.dat", std::make_shared<Bytes>(counting(c.new_size, 3)));
        EXPECT_EQ(offsets(*disc, {"a.dat", "b.dat"}), (std::vector<std::uint32_t>{0x4000, c.b_offset}));
        EXPECT_EQ(disc->find_file("a.dat")->size(), c.new_size);
        disc->build_iso();
        EXPECT_EQ(disc->layout().read(0x4000, c.new_size), counting(c.new_size, 3));
        const std::uint32_t gap_at = 0x4000 + c.new_size;
        EXPECT_EQ(disc->layout().read(gap_at, c.b_offset - gap_at),
                  Bytes(source.begin() + gap_at, source.begin() + c.b_offset));
        EXPECT_EQ(disc->layout().read(c.b_offset, 0x10), counting(0x10, 2));
    }
}

TEST_F(DiscLayoutTest, TheImageEndsBehindWhateverLiesFurthestBack) {
    // An empty file at the last file's offset, later in table order, does not cut that file off.
    auto disc = open(test::tiny_image({{"last.dat", 0x7FF8, counting(0x10, 1)}, {"empty.dat", 0x7FF8, {}}}, 0x8010));
    disc->build_iso();
    EXPECT_EQ(disc->layout().length(), 2 * kGranule);
    EXPECT_EQ(disc->layout().read(0x7FF8, 0x10), counting(0x10, 1));

    // A file table stored behind every file stays in the image.
    const std::vector<TinyFile> early = {{"a.dat", 0x440, counting(0x40, 1)}};
    Bytes image = test::tiny_image(early, 0x8000);
    const Bytes table = test::file_table(early);
    const std::uint32_t moved_table = 0x7F00;
    image.resize(moved_table + table.size());
    std::copy(table.begin(), table.end(), image.begin() + moved_table);
    write_be32(image, DiscImage::kFstOffsetWord, moved_table);
    disc = open(image);
    disc->build_iso();
    EXPECT_EQ(disc->layout().length(), 2 * kGranule);
    EXPECT_EQ(disc->seek_and_read(disc->fst_offset(), disc->fst_size()), table);
}

TEST_F(DiscLayoutTest, AFileThatWouldRunIntoAFixedRegionTakesAPlaceWhereItFits) {
    // before.dat sits between the header and the executable region; after.dat right behind the table.
    const std::vector<TinyFile> files = {{"before.dat", 0x440, counting(0x40, 1)}};
    const auto after_at = static_cast<std::uint32_t>(table_end(files) + 0x20);  // the table grows by "after.dat\0"
    const std::vector<TinyFile> both = {{"before.dat", 0x440, counting(0x40, 1)},
                                        {"after.dat", after_at, counting(0x10, 2)}};
    ASSERT_EQ(table_end(both) + 0x16, after_at);
    const Bytes source = test::tiny_image(both, 0x8000);
    const Bytes executable(source.begin() + kTinyDolOffset, source.begin() + kTinyFstOffset);

    // Growing, it would run into the executable region and push after.dat into nothing: it goes
    // behind everything and nothing else moves.
    auto disc = open(source);
    disc->replace_file_data("before.dat", std::make_shared<Bytes>(counting(0x100, 3)));
    EXPECT_EQ(offsets(*disc, {"before.dat", "after.dat"}), (std::vector<std::uint32_t>{after_at + 0x10, after_at}));
    disc->build_iso();
    EXPECT_EQ(disc->get_dol(), executable);
    EXPECT_EQ(disc->layout().read(after_at, 0x110), [&] {
        Bytes expected = counting(0x10, 2);
        const Bytes grown = counting(0x100, 3);
        expected.insert(expected.end(), grown.begin(), grown.end());
        return expected;
    }());

    // Shrinking by more than the slack behind the table would pull after.dat into the table: the
    // new data stays where the old was and nothing moves.
    disc = open(source);
    disc->replace_file_data("before.dat", std::make_shared<Bytes>(counting(0x10, 4)));
    EXPECT_EQ(offsets(*disc, {"before.dat", "after.dat"}), (std::vector<std::uint32_t>{0x440, after_at}));
    EXPECT_EQ(disc->find_file("before.dat")->size(), 0x10u);

    // Growing within its slack moves nothing into a fixed region: the ordinary rule.
    disc = open(source);
    disc->replace_file_data("before.dat", std::make_shared<Bytes>(counting(0x50, 5)));
    EXPECT_EQ(offsets(*disc, {"before.dat", "after.dat"}), (std::vector<std::uint32_t>{0x440, after_at + 0x10}));
}

}  // namespace
}  // namespace pebble
