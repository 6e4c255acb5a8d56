/*
 * Checks how DAT reads, edits and refuses archives, using small files that build_archive makes in
 * memory. Many tests start from two_node_layout, so their expected offsets follow from its sizes.
 * The file buffer is shared between the test and the DAT, which lets a test look at edits directly
 * in the bytes. Soft failures are collected in a MessageLog, while thrown errors are compared by
 * their full text.
 */
#include "archive/dat.hpp"

#include <gtest/gtest.h>

#include "archive/test_archive.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

using test::build_archive;
using test::share;
using test::thrown_message;

// Resulting file: header up to 0x20, data block 0x20 to 0x28, three relocation entries to 0x34,
// two 8-byte nodes to 0x44, then 20 bytes of strings (12 + 6 + 2) to the end at 0x58. A change of
// any size here shifts the numbers expected below.
test::ArchiveLayout two_node_layout() {
    return {.data_block = Bytes{'a', 'b', 0, 'c', 'd', 'e', 0, 0},
            .relocation_count = 3,
            .roots = {{0x4, "ftDataMario"}},
            .references = {{0x0, "joint"}},
            .string_tail = "xy"};
}

TEST(DAT, ReadsHeaderTablesAndNodes) {
    test::MessageLog messages;
    const SharedBytes file = share(build_archive(two_node_layout()));
    DAT dat("PlMr.dat", file, messages.sink());

    EXPECT_EQ(dat.file_size(), file->size());
    EXPECT_EQ(dat.data_block_size(), 8u);
    EXPECT_EQ(dat.relocation_count(), 3u);
    // Table offsets count from the start of the file: 0x20 of header plus 8 bytes of data. The
    // strings follow 12 bytes of relocations and 16 of nodes.
    EXPECT_EQ(dat.relocation_table_offset(), 0x28u);
    EXPECT_EQ(dat.string_table_offset(), 0x28u + 12 + 16);

    const std::vector<Node> nodes = dat.get_nodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].name, "ftDataMario");
    EXPECT_EQ(nodes[0].data_offset_value(), 4u);
    EXPECT_EQ(nodes[1].name, "joint");
    // String offsets count from the start of the string table: "ftDataMario" takes 11 letters and
    // a zero, so "joint" starts at 12.
    EXPECT_EQ(nodes[1].string_offset_value(), 12u);
    EXPECT_EQ(nodes[1].data_offset, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));

    // The bytes "xy" behind the last zero form no name.
    const std::vector<TableString> strings = dat.get_strings();
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[1].name, "joint");
    EXPECT_EQ(strings[1].offset, 12u);

    EXPECT_EQ(dat.header(), Bytes(file->begin(), file->begin() + 0x20));
    EXPECT_EQ(dat.data_block(), two_node_layout().data_block);
    EXPECT_TRUE(messages.lines.empty());
}

TEST(DAT, WithoutReferenceNodesTheStringTableFollowsTheRoots) {
    test::ArchiveLayout layout;
    layout.data_block = Bytes(4);
    layout.roots = {{0, "a"}, {0, "b"}, {0, "c"}};
    test::MessageLog messages;
    DAT dat("PlKp.dat", share(build_archive(layout)), messages.sink());
    EXPECT_EQ(dat.get_nodes().size(), 3u);
    // The layout has no relocation entries, so only the three 8-byte root nodes lie between the
    // two offsets.
    EXPECT_EQ(dat.string_table_offset(), dat.relocation_table_offset() + 8 * 3);
}

TEST(DAT, ANameOffsetThatStartsNoStringIsReported) {
    test::MessageLog messages;
    DAT dat("PlMr.dat", share(build_archive(two_node_layout())), messages.sink());
    const std::vector<TableString> strings = dat.get_strings();
    EXPECT_EQ(dat.find_string(strings, 12), "joint");
    // Offset 13 points at the "o" of "joint". Only the start of a string counts as a match, and a
    // miss gives a placeholder and one logged line instead of an exception.
    EXPECT_EQ(dat.find_string(strings, 13), "No Name!");
    EXPECT_EQ(messages.lines, std::vector<std::string>{"No name found at offset  13"});
}

TEST(DAT, SharesTheFileBufferAndKeepsItsLoadTimeCopies) {
    test::MessageLog messages;
    const SharedBytes file = share(build_archive(two_node_layout()));
    DAT dat("PlMr.dat", file, messages.sink());
    // File offset 0x21 is byte 1 of the data block. The shared buffer changes at once, while
    // data_block() still gives the 'b' copied at load.
    dat.write_file_bytes(0x21, Bytes{'X', 'Y'});
    EXPECT_EQ((*file)[0x21], 'X');
    EXPECT_EQ(dat.data_block()[1], 'b');
    EXPECT_EQ(dat.read_file_bytes(0x20, 3), (Bytes{'a', 'X', 'Y'}));
    dat.set_file_size(7);
    // The size is the first big-endian word of the header, so setting it changes the file bytes
    // too.
    EXPECT_EQ(read_be32(*file, 0), 7u);
}

TEST(DAT, InsertingAtTheEndOfTheDataBlockMovesTheTablesWithIt) {
    test::MessageLog messages;
    const SharedBytes file = share(build_archive(two_node_layout()));
    DAT dat("PlMr.dat", file, messages.sink());
    const std::uint32_t file_size = dat.file_size();
    const std::uint64_t relocations = dat.relocation_table_offset();
    const Bytes loaded = dat.data_block();
    const std::vector<Node> nodes = dat.get_nodes();

    // The insertion point is 0x28, where the data block ends and the relocation table begins. The
    // new bytes count as data, so the block grows from 8 to 24 bytes and the tables move up by 16.
    dat.insert_data(Bytes(16, 0x77), 0x20 + dat.data_block_size());

    EXPECT_EQ(dat.file_size(), file_size + 16);
    EXPECT_EQ(dat.data_block_size(), 8u + 16);
    EXPECT_EQ(file->size(), file_size + 16);
    EXPECT_EQ(dat.relocation_table_offset(), relocations + 16);
    const std::vector<Node> moved = dat.get_nodes();
    ASSERT_EQ(moved.size(), nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(moved[i].name, nodes[i].name);
        // Both nodes point at data before the insertion point, so their offsets must stay as they
        // were.
        EXPECT_EQ(moved[i].data_offset, nodes[i].data_offset);
    }
    EXPECT_EQ(dat.data_block(), loaded);
    EXPECT_EQ((*file)[0x28], 0x77);
}

// Offset 0 is a silent no-op, unlike other offsets inside the header, such as the 5 refused in the
// next test.
TEST(DAT, InsertingAtOffsetZeroChangesNothing) {
    test::MessageLog messages;
    const Bytes original = build_archive(two_node_layout());
    const SharedBytes file = share(original);
    DAT dat("PlMr.dat", file, messages.sink());
    dat.insert_data(Bytes(16, 1), 0);
    EXPECT_EQ(*file, original);
}

TEST(DAT, RefusesAnInsertionInsideTheHeaderOrPastTheEnd) {
    test::MessageLog messages;
    const SharedBytes file = share(build_archive(two_node_layout()));
    DAT dat("PlMr.dat", file, messages.sink());
    EXPECT_EQ(thrown_message([&] { dat.insert_data(Bytes(4), 5); }),
              "PlMr.dat: cannot insert at 0x5, inside the header");
    // The file is 0x58 bytes long, so 0x59 is the first offset past its end. The message says 0
    // bytes because the point itself is checked, not the length of the new data.
    EXPECT_EQ(thrown_message([&] { dat.insert_data(Bytes(4), 0x59); }),
              "PlMr.dat: insertion point at 0x59 (0 bytes) goes past the end (0x58)");
    EXPECT_EQ(file->size(), 0x58u);
}

TEST(DAT, RefusesTablesOutsideTheFile) {
    const Bytes good = build_archive(two_node_layout());
    // Overwrites one header word in a copy of the good file: 0x04 is the data block size, 0x08 the
    // relocation count, 0x0C the root count and 0x10 the reference count.
    auto with_word = [&](std::size_t offset, std::uint32_t value) {
        Bytes bytes = good;
        write_be32(bytes, offset, value);
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes file;
        std::string message;
    };
    // The byte counts in the messages follow from the changed word: 100 relocations of 4 bytes
    // make 400, and 1 root plus 5 references of 8 bytes make 48. In the last row 0xFFFFFFFF roots
    // plus 1 reference are 2^32 nodes, or 34359738368 bytes; 32-bit arithmetic would wrap to 0 and
    // let the table pass.
    const Case cases[] = {
        {"short header", Bytes(good.begin(), good.begin() + 16),
         "PlMr.dat: header at 0x0 (32 bytes) goes past the end (0x10)"},
        {"data block", with_word(0x04, 0x100), "PlMr.dat: data block at 0x20 (256 bytes) goes past the end (0x58)"},
        {"relocation table", with_word(0x08, 100),
         "PlMr.dat: relocation table at 0x28 (400 bytes) goes past the end (0x58)"},
        {"node table", with_word(0x10, 5), "PlMr.dat: node table at 0x34 (48 bytes) goes past the end (0x58)"},
        {"node count past 32 bits", with_word(0x0C, 0xFFFFFFFF),
         "PlMr.dat: node table at 0x34 (34359738368 bytes) goes past the end (0x58)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thrown_message([&] { DAT("PlMr.dat", share(c.file), [](const std::string&) {}); }), c.message);
    }
    EXPECT_EQ(thrown_message([&] { DAT("PlMr.dat", nullptr, [](const std::string&) {}); }),
              "PlMr.dat: the file has no data");
}

}  // namespace
}  // namespace pebble
