/*
 * Checks how FST turns raw file table bytes into a list of files and back. test::file_table builds
 * a table in memory, the FST constructor parses it, and the tests read `entries`, which holds the
 * files without the directories in order of disc offset. find_file searches in that same order,
 * and write_file_entries puts changed entries back at their own table positions. Other tests plant
 * or damage bytes in a valid table to pin down what the constructor ignores and the exact messages
 * it throws.
 */
#include "disc/fst.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disc/tiny_image.hpp"
#include "support/thrown_message.hpp"

namespace pebble {
namespace {

using test::TinyFile;

std::vector<std::string> names_of(const FST& fst) {
    std::vector<std::string> names;
    for (const MeleeFile& file : fst.entries) names.push_back(file.name);
    return names;
}

TEST(FST, SortsFilesByOffsetKeepingTableOrderForTies) {
    const FST fst(test::file_table({{"a.dat", 0x300, Bytes(4)},
                                    {"b.dat", 0x100, Bytes(8)},
                                    {"dir", 0x50, Bytes(4), true},
                                    {"c.dat", 0x200, Bytes(1)},
                                    {"d.dat", 0x100, Bytes(0)},
                                    {"e.dat", 0x100, Bytes(3)}}));
    EXPECT_EQ(names_of(fst), (std::vector<std::string>{"b.dat", "d.dat", "e.dat", "c.dat", "a.dat"}));
    // e.dat sorts to index 2 but is the sixth entry after the root, so its table position stays 6
    // * 12 = 72 bytes.
    const MeleeFile& e = fst.entries[2];
    EXPECT_EQ(e.fst_offset, 6 * MeleeFile::kEntrySize);
    EXPECT_EQ(e.offset(), 0x100u);
    EXPECT_EQ(e.size(), 3u);
    EXPECT_EQ(e.source_offset, 0x100u);
    EXPECT_EQ(e.source_size, 3u);
    EXPECT_EQ(e.file_data, nullptr);
}

TEST(FST, ManyTiesKeepTableOrder) {
    // Enough entries that a sort which is not stable would reorder ties.
    std::vector<TinyFile> files;
    for (int i = 0; i < 60; ++i) {
        // i * 7 % 3 runs 0, 1, 2, 0 and so on, so twenty files share each offset: f0, f3, f6 and
        // onwards at offset 0.
        files.push_back({"f" + std::to_string(i), static_cast<std::uint32_t>(i * 7 % 3), Bytes(1)});
    }
    std::vector<std::string> expected;
    for (std::uint32_t offset = 0; offset < 3; ++offset) {
        for (const TinyFile& file : files) {
            if (file.offset == offset) expected.push_back(file.name);
        }
    }
    EXPECT_EQ(names_of(FST(test::file_table(files))), expected);
}

TEST(FST, ReadsNoEntryFromTheStringTable) {
    Bytes table = test::file_table({{"a.dat", 0x100, Bytes(4)}});
    // Twelve bytes at the start of the string table that would read as a file named "" at 0x40.
    Bytes lookalike(MeleeFile::kEntrySize, 0);
    write_be32(lookalike, 4, 0x40);
    write_be32(lookalike, 8, 4);
    table.insert(table.begin() + FST::kStringTableOffset, lookalike.begin(), lookalike.end());
    // The inserted bytes push the old strings back by twelve, so the name offset goes from 1 to
    // 13. A misread entry at 0x40 would sort ahead of a.dat and show in the list.
    write_be32(table, MeleeFile::kEntrySize, 1 + MeleeFile::kEntrySize);  // a.dat's name moved behind them
    const FST fst(table);
    EXPECT_EQ(names_of(fst), (std::vector<std::string>{"a.dat"}));
}

TEST(FST, FindsTheFirstSubstringMatchInOffsetOrder) {
    FST fst(test::file_table({{"PlMr.dat", 0x300, Bytes(4)},
                              {"PlMrNr.dat", 0x200, Bytes(4)},
                              {"plmr.dat", 0x100, Bytes(4)},
                              {"PlMrAJ.dat", 0x200, Bytes(4)},
                              {"PlMrDir", 0x50, Bytes(6), true}}));
    // Matching is case-sensitive, so "PlMr" passes over plmr.dat although that has the lowest file
    // offset. The empty request is contained in every name and so gives the first file.
    const struct {
        std::string request;
        std::string found;  // empty: nothing
    } cases[] = {
        {"PlMr", "PlMrNr.dat"},  // lowest offset, and first in table order among equal offsets
        {"PlMr.dat", "PlMr.dat"}, {"Mr.", "PlMr.dat"}, {"AJ", "PlMrAJ.dat"}, {"plmr", "plmr.dat"}, {"PLMR", ""},
        {"PlMr.dat ", ""},        {"PlMrDir", ""},     {"", "plmr.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const MeleeFile* file = fst.find_file(c.request);
        EXPECT_EQ(file ? file->name : "", c.found);
    }
}

TEST(FST, RefusesBadTables) {
    const Bytes good = test::file_table({{"a.dat", 0x100, Bytes(4)}});  // string table "\0a.dat\0"
    Bytes name_outside = good;
    // Name offsets count from the string table at 0x38D0, so 0xFFFFFF lands at 0x10038CF. The top
    // byte stays zero, which keeps the entry a file.
    write_be32(name_outside, MeleeFile::kEntrySize, 0xFFFFFF);
    Bytes unterminated = good;
    unterminated.pop_back();
    const Bytes short_table(good.begin(), good.begin() + FST::kStringTableOffset - 1);
    const struct {
        std::string name;
        Bytes table;
        std::string message;
    } cases[] = {
        {"name outside the table", name_outside,
         "file table entry at 0xC has its name at 0x10038CF, outside the table (0x38D7 bytes)"},
        {"name without its zero byte", unterminated,
         "file table entry at 0xC has a name that runs past the end of the table"},
        {"table shorter than its entries", short_table,
         "the file table is 14543 bytes, shorter than its 1,212 entries (14544 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::thrown_message([&] { FST{c.table}; }), c.message);
    }
}

TEST(FST, WritesEntriesBackAtTheirTablePositions) {
    const Bytes original = test::file_table({{"a.dat", 0x300, Bytes(4)}, {"b.dat", 0x100, Bytes(8)}});
    FST fst(original);
    // b.dat has the lower offset and takes index 0, so table position and list index differ here.
    // Comparing the whole table below also proves that b.dat's entry and the names are unchanged.
    fst.entries[1].set_offset(0x1234);  // a.dat, entry 1
    fst.entries[1].set_size(0x56);
    fst.write_file_entries();
    Bytes expected = original;
    write_be32(expected, 12 + 4, 0x1234);
    write_be32(expected, 12 + 8, 0x56);
    EXPECT_EQ(fst.fst_data, expected);
}

}  // namespace
}  // namespace pebble
