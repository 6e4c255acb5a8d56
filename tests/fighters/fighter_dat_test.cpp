/*
 * Builds small fighter archives in memory, opens them as a FighterDat and checks what is read,
 * written and refused. The layout under test is a 32-byte archive header followed by a data block.
 * Offsets stored in the archive count from the start of that block, which is why 0x20 is added
 * wherever file bytes are compared. Writes go through FighterDat into the shared bytes, so a test
 * that holds the same SharedBytes sees them directly. Refusals are checked by their whole message,
 * which starts with the archive name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "archive/test_archive.hpp"
#include "events/event_registry.hpp"
#include "fighters/fighter_dat.hpp"

namespace pebble {
namespace {

using test::share;
using test::thrown_message;

// The end event is four zero bytes and counts as an event itself: a script made of kEnd alone
// parses to one event, not to none.
const Bytes kEnd{0x00, 0x00, 0x00, 0x00};

// A 20-byte hitbox event, opened by command byte 0x2C, and the 4-byte end event: 24 bytes in all.
Bytes hitbox_then_end() {
    Bytes script{0x2C, 0x00, 0x04, 0x0D, 0x03, 0x20, 0, 0, 0, 0, 0, 0, 0x2D, 0x01, 0x40, 0x00, 0x14, 0x00, 0x00, 0x00};
    script.insert(script.end(), kEnd.begin(), kEnd.end());
    return script;
}

// The contents of the second article matter to the refusal tests. Its 12 bytes close the data
// block, open with the hitbox command byte and contain no zero, so a script or a name pointed into
// them has to fail in a known way.
test::FighterParts small_fighter() {
    return {
        .subactions = {{"Wait", kEnd}, {"Attack11", hitbox_then_end()}},
        .articles = {Bytes(8, 0x11), Bytes{0x2C, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22}}};
}

TEST(FighterData, ReadsTheHeaderAndBlocksOfTheFirstFtDataNode) {
    const test::FighterParts parts = small_fighter();
    const test::FighterArchive archive = test::build_fighter_archive(parts);
    test::MessageLog messages;
    const FighterDat dat("PlMr.dat", share(archive.file), messages.sink());

    EXPECT_EQ(dat.ft_node().name, "ftDataTest");
    EXPECT_EQ(dat.ft_start_offset(), 0u);
    // The fighter header is 24 bytes long and sits at block offset 0, so it fills file bytes 0x20
    // to 0x37.
    EXPECT_EQ(dat.ft_header(), Bytes(archive.file.begin() + 0x20, archive.file.begin() + 0x20 + 24));
    EXPECT_EQ(dat.ft_attributes_offset(), 0x20u);
    EXPECT_EQ(dat.ft_attributes_end(), 0x30u);
    EXPECT_EQ(dat.ft_subactions_offset(), archive.subaction_table);
    EXPECT_EQ(dat.ft_subactions_end(), archive.subaction_table + 48);

    EXPECT_EQ(dat.get_attribute_data(), parts.attributes);
    // The special block starts where the common attributes end, at block offset 0x30, and the
    // caller supplies its length.
    EXPECT_EQ(dat.get_special_attribute_data(16), parts.special);
    EXPECT_EQ(dat.get_article_data(archive.articles), parts.articles);
    // Two entries of 24 bytes each make the 48 bytes of the table.
    EXPECT_EQ(dat.get_subaction_data(), Bytes(archive.file.begin() + 0x20 + archive.subaction_table,
                                              archive.file.begin() + 0x20 + archive.subaction_table + 48));
    EXPECT_EQ(dat.ft_subaction_count(), 2u);
    EXPECT_TRUE(messages.lines.empty());
}

TEST(FighterData, MakesOneSubactionPerEntryInTableOrder) {
    test::FighterParts parts;
    // 300 entries pass the 256 values of a byte, so an index cut to eight bits would show up from
    // entry 256 on.
    for (int i = 0; i < 300; ++i) parts.subactions.push_back({"S" + std::to_string(i), kEnd});
    const test::FighterArchive archive = test::build_fighter_archive(parts);
    const FighterDat dat("PlMr.dat", share(archive.file), [](const std::string&) {});
    EventRegistry registry;

    const std::vector<Subaction> subactions = dat.get_subactions(registry);
    ASSERT_EQ(subactions.size(), 300u);
    for (std::size_t i = 0; i < subactions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(subactions[i].index, i);
        EXPECT_EQ(subactions[i].name, "S" + std::to_string(i));
        EXPECT_EQ(subactions[i].events_offset(), archive.script_offsets[i]);
        EXPECT_EQ(subactions[i].script.size(), 1u);
    }
}

// Code 0 names the common attributes, code 1 the special block, and code n from 2 up names article
// n - 2. For code 1 with offset 4 the target is 0x20 for the archive header, 0x30 for the block
// and 4 for the word, so file offset 0x54.
TEST(FighterData, AnAttributeIsWrittenIntoTheBlockItsCodeNames) {
    const test::FighterArchive archive = test::build_fighter_archive(small_fighter());
    struct Case {
        unsigned special;
        std::uint32_t offset;
        std::size_t file_offset;
    };
    const Case cases[] = {
        {0, 8, 0x20 + 0x20 + 8},
        {1, 4, 0x20 + 0x30 + 4},
        {2, 4, 0x20 + archive.articles[0].offset + 4},
        {3, 8, 0x20 + archive.articles[1].offset + 8},
    };
    // 1.0 as a big-endian single; the bytes are stored in the order given.
    const Bytes value{0x3F, 0x80, 0x00, 0x00};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.special);
        // Each case gets its own buffer, so one case's write cannot show up in the next
        // comparison.
        const SharedBytes file = share(archive.file);
        FighterDat dat("PlMr.dat", file, [](const std::string&) {});
        dat.write_attribute_data(value, c.offset, c.special, archive.articles);
        Bytes expected = archive.file;
        std::copy(value.begin(), value.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.file_offset));
        // Comparing the whole file also catches a write that hits the right word but touches
        // others.
        EXPECT_EQ(*file, expected);
    }
}

TEST(FighterData, WritingBackAnUnchangedFighterKeepsEveryByte) {
    test::FighterParts parts = small_fighter();
    parts.subactions.push_back({"Attack11Copy", kEnd});
    const test::FighterArchive archive = test::build_fighter_archive(parts);
    const SharedBytes file = share(archive.file);
    FighterDat dat("PlMr.dat", file, [](const std::string&) {});
    EventRegistry registry;
    // Parsing fills the registry as a side effect; the hitbox count at the end relies on this
    // being the single parse.
    const std::vector<Subaction> subactions = dat.get_subactions(registry);

    Bytes entries;
    for (const Subaction& subaction : subactions) {
        // Events go back to where each script was loaded from, while the 24-byte entries are
        // gathered and written as one table.
        subaction.write_events(dat.live_data_block());
        entries.insert(entries.end(), subaction.data.begin(), subaction.data.end());
    }
    // The entries must be joined in table order and cover the whole table, here 3 times 24 or 72
    // bytes, because a shorter run is refused.
    dat.write_subaction_data(entries);
    EXPECT_EQ(*file, archive.file);
    EXPECT_EQ(registry.all_hitboxes.size(), 1u);
}

// The archive with one data-block word replaced.
Bytes with_block_word(Bytes file, std::uint32_t offset, std::uint32_t value) {
    // The offset is relative to the data block. The file was taken by value, so the caller's
    // archive stays intact and several broken variants can be made from one source.
    write_be32(file, 0x20 + offset, value);
    return file;
}

TEST(FighterData, RefusesOffsetsOutsideTheDataBlock) {
    const test::FighterArchive archive = test::build_fighter_archive(small_fighter());
    // The word at file offset 4 holds the data block's size, which is also the first block offset
    // that is out of range.
    const std::uint32_t block_size = read_be32(archive.file, 4);
    const std::string end = " (" + hex(block_size) + ")";
    EventRegistry registry;
    // Opening and parsing both happen inside the checked call, so a refusal is caught whichever of
    // the two steps raises it.
    auto load = [&](Bytes file) { return FighterDat("PlMr.dat", share(std::move(file)), [](const std::string&) {}); };

    struct Case {
        const char* name;
        Bytes file;
        std::string message;
    };
    // Word 20 of the block is the header's ft_subactions_end. Within a 24-byte table entry the
    // name offset is at 0 and the events offset at 12, so table + 24 is the name of entry 1 and
    // table + 12 the events of entry 0. An offset equal to the block size is already refused for
    // both.
    const Case cases[] = {
        {"header offset", with_block_word(archive.file, 20, block_size + 4),
         "PlMr.dat: ft_subactions_end " + hex(block_size + 4) + " lies outside the data block" + end},
        {"table ending before its start", with_block_word(archive.file, 20, 0x10),
         "PlMr.dat: subaction table ends at 0x10, before its start " + hex(archive.subaction_table)},
        {"entry name", with_block_word(archive.file, archive.subaction_table + 24, block_size),
         "PlMr.dat: subaction 1: string at " + hex(block_size) + " lies outside the data block" + end},
        // The last article block ends in bytes that are not zero.
        {"entry name without its zero", with_block_word(archive.file, archive.subaction_table + 24, block_size - 4),
         "PlMr.dat: subaction 1: string at " + hex(block_size - 4) + " has no terminating zero inside the data block" +
             end},
        {"events offset", with_block_word(archive.file, archive.subaction_table + 12, block_size),
         "PlMr.dat: subaction 0: events offset " + hex(block_size) + " lies outside the data block" + end},
        // The last article block starts with a hitbox command byte 12 bytes before the end.
        {"event past the end", with_block_word(archive.file, archive.subaction_table + 12, block_size - 12),
         "PlMr.dat: subaction 0: event at " + hex(block_size - 12) + " (20 bytes) goes past the end of the data block" +
             end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thrown_message([&] { load(c.file).get_subactions(registry); }), c.message);
    }
}

TEST(FighterData, RefusesAScriptThatRunsOffTheDataBlock) {
    // The last script is a lone timer: nothing behind it ends the script.
    test::FighterParts parts;
    // The 4-byte timer itself fits in the block, so the refusal comes from the missing end event
    // and not from the length of an event.
    parts.subactions = {{"Wait", kEnd}, {"Run", Bytes{0x04, 0, 0, 1}}};
    const test::FighterArchive archive = test::build_fighter_archive(parts);
    const FighterDat dat("PlMr.dat", share(archive.file), [](const std::string&) {});
    EventRegistry registry;
    EXPECT_EQ(thrown_message([&] { dat.get_subactions(registry); }),
              "PlMr.dat: subaction 1: script from " + hex(archive.script_offsets[1]) +
                  " runs past the end of the data block (" + hex(dat.data_block_size()) + ") without an end event");
}

TEST(FighterData, RefusesWritesTheHeaderDoesNotAllow) {
    const test::FighterArchive archive = test::build_fighter_archive(small_fighter());
    FighterDat dat("PlMr.dat", share(archive.file), [](const std::string&) {});
    // Parentheses give four zero bytes; braces would give a single byte of value 4.
    const Bytes value(4);
    // Code 4 means article index 2, one past the last of the two articles, which have indexes 0
    // and 1.
    EXPECT_EQ(thrown_message([&] { dat.write_attribute_data(value, 0, 4, archive.articles); }),
              "PlMr.dat: attribute block 4 names article 2, but the fighter has 2 articles");
    // The offset is added to the start of the special block, so the message reports 0x30 plus the
    // block size rather than the offset passed in.
    EXPECT_EQ(thrown_message([&] { dat.write_attribute_data(value, dat.data_block_size(), 1, archive.articles); }),
              "PlMr.dat: attribute at " + hex(0x30 + dat.data_block_size()) +
                  " (4 bytes) goes past the end of the data block (" + hex(dat.data_block_size()) + ")");
    // One 24-byte entry is too few for a table of two; the size must match exactly what the header
    // describes.
    EXPECT_EQ(thrown_message([&] { dat.write_subaction_data(Bytes(24)); }),
              "PlMr.dat: the subaction table holds 48 bytes of entries, not 24");
}

TEST(FighterData, AnArchiveWithoutFtDataNodeIsReportedAndRefused) {
    Bytes file = test::build_fighter_archive(small_fighter()).file;
    const auto name = std::search(file.begin(), file.end(), std::begin("ftData"), std::end("ftData") - 1);
    *name = 'x';
    test::MessageLog messages;
    // Opening such an archive does not throw. The exception comes with the first access that needs
    // the fighter header.
    const FighterDat dat("PlMr.dat", share(file), messages.sink());
    EXPECT_EQ(thrown_message([&] { dat.get_attribute_data(); }),
              "PlMr.dat: no ftData node, so the fighter header cannot be found");
    EXPECT_EQ(messages.lines, std::vector<std::string>{"No ftData node was found."});
}

TEST(FighterData, AnUnterminatedStringTableIsNamedAsTheReason) {
    Bytes file = test::build_fighter_archive(small_fighter()).file;
    // The edit below depends on the file ending with the terminator of the last name, so the test
    // stops here if the builder's layout changes.
    ASSERT_EQ(file.back(), 0);
    file.back() = 'x';  // the ftData node's name is the table's last
    test::MessageLog messages;
    const FighterDat dat("PlMr.dat", share(file), messages.sink());
    EXPECT_EQ(thrown_message([&] { dat.get_attribute_data(); }),
              "PlMr.dat: the string table is unterminated (no zero byte ends its last name), so the ftData node and "
              "the fighter header cannot be found");
    // Just the last line is compared, which leaves room for other messages before it.
    EXPECT_EQ(messages.lines.back(), "No ftData node was found.");
}

TEST(FighterData, RefusesAFighterHeaderPastTheDataBlock) {
    const test::FighterArchive archive = test::build_fighter_archive(small_fighter());
    const std::uint32_t block_size = read_be32(archive.file, 4);
    Bytes file = archive.file;
    // The ftData node is the last node: its data offset sits 8 bytes before the string table.
    const std::uint64_t node = DAT("PlMr.dat", share(file), [](const std::string&) {}).string_table_offset() - 8;
    // The header needs 24 bytes but has 8 left before the block ends, so its start is valid and
    // its end is not.
    write_be32(file, node, block_size - 8);
    const FighterDat dat("PlMr.dat", share(file), [](const std::string&) {});
    // The constructor accepts the moved header; the range is checked when a header field is asked
    // for.
    EXPECT_EQ(thrown_message([&] { dat.ft_subactions_offset(); }),
              "PlMr.dat: fighter header at " + hex(block_size - 8) +
                  " (24 bytes) goes past the end of the data block (" + hex(block_size) + ")");
}

}  // namespace
}  // namespace pebble
