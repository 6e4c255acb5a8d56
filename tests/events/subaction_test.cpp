/*
 * Builds small data blocks by hand and checks how a subaction decodes its script from them, edits
 * it and writes it back. Construction starts at the entry's events offset and turns bytes into
 * event records until an end or subroutine event. Each record goes into the script, and some kinds
 * also into a per-kind list and the registry shared between subactions. Those lists hold the same
 * objects as the script, so a change made through one shows in the other. Writing back puts each
 * record at the offset it was decoded from, which makes the order of writes matter when scripts
 * overlap.
 */
#include "events/subaction.hpp"

#include <gtest/gtest.h>

#include "archive/test_archive.hpp"
#include "fighters/fighter_dat.hpp"

namespace pebble {
namespace {

using test::thrown_message;

// A table entry: name offset 0x11111111, animation words, the events offset, flags and id.
Bytes entry_for(std::uint32_t events_offset) {
    // The entry is 24 bytes. Bytes 12 to 15 are overwritten with the events offset, and the
    // nonzero filler around them reveals a read or write at the wrong place.
    Bytes entry{0x11, 0x11, 0x11, 0x11, 0xA0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0xF1, 0xF2, 0xF3, 0xF4, 0, 0, 0, 9};
    write_be32(entry, 12, events_offset);
    return entry;
}

// An event of `size` bytes: the command byte, then 0x01, 0x02, ...
Bytes event(std::uint8_t command, std::size_t size) {
    // The size must be at least 1, since the command byte is stored unconditionally. event(0x04,
    // 4) gives 04 01 02 03.
    Bytes bytes(size);
    bytes[0] = command;
    for (std::size_t i = 1; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// The end event is a whole four-byte record that stays in the script, so the expected script sizes
// below count it.
const Bytes kEnd{0, 0, 0, 0};

TEST(Decoder, EachCommandByteGivesItsClassAndSize) {
    struct Case {
        std::uint8_t command;
        std::size_t size;
        const char* class_name;
    };
    // Pairs such as 0x2C and 0x2E, or 0xB8 and 0xBB, differ only in their low two bits and must
    // give the same class. The sizes are total record lengths with the command byte included.
    const Case cases[] = {
        {0x04, 4, "SyncTimer"},
        {0x08, 4, "AsyncTimer"},
        {0x0C, 4, "SetLoop"},
        {0x10, 4, "ExecuteLoop"},
        {0x14, 8, "GoTo"},
        {0x18, 4, "ReturnTo"},
        {0x28, 20, "GFX"},
        {0x2C, 20, "Hitbox"},
        {0x2E, 20, "Hitbox"},
        {0x3C, 4, "PartialInvincibility"},
        {0x40, 4, "Invincibility"},
        {0x44, 12, "SFX"},
        {0x48, 4, "RandomSmashSFX"},
        {0x4C, 4, "Autocancel"},
        {0x50, 4, "ReverseDirection"},
        {0x5C, 4, "AllowIASA"},
        {0x60, 4, "SpawnArticle"},
        {0x68, 4, "BodyState"},
        {0x6C, 4, "SetAllBoneStates"},
        {0x70, 4, "SetBoneState"},
        {0x74, 4, "ToggleFlag"},
        {0x78, 4, "SetFlag"},
        {0x7C, 4, "ModelMod"},
        {0x88, 12, "Throw"},
        {0x98, 28, "PseudoRandomSFX"},
        {0x9C, 16, "Unknown"},
        {0xA0, 4, "Unknown"},
        {0xAC, 4, "Rumble"},
        {0xB8, 4, "Aura"},
        {0xBB, 4, "Aura"},
        {0xCC, 4, "SelfDamage"},
        {0xD0, 4, "ContinuationControl"},
        {0xD8, 12, "Unknown"},
        {0xDC, 12, "SFXAndGFX"},
        {0xE0, 8, "SmashCharge"},
        {0xE8, 16, "WindEffect"},
        {0xFC, 4, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int{c.command});
        // Four bytes of padding move the script to offset 4, which shows that event offsets count
        // from the start of the block and not of the script.
        const Bytes block = join({Bytes{0, 0, 0, 0}, event(c.command, c.size), kEnd});
        EventRegistry registry;
        const Subaction subaction(entry_for(4), 0, "Test", block, registry);
        // Both records are indexed below, so a wrong count has to stop the test here.
        ASSERT_EQ(subaction.script.size(), 2u);
        EXPECT_EQ(subaction.script[0]->class_name(), c.class_name);
        EXPECT_EQ(subaction.script[0]->data, event(c.command, c.size));  // low bits of the command byte kept
        EXPECT_EQ(subaction.script[0]->offset, 4u);
        // The end event's position proves the decoded size: after a 20-byte hitbox it must sit at
        // 24.
        EXPECT_EQ(subaction.script[1]->offset, 4u + c.size);
    }
}

TEST(Decoder, EndAndSubroutineEventsEndTheScript) {
    EventRegistry registry;
    // Neither script has anything decodable behind its last event.
    const Subaction ended(entry_for(0), 0, "Wait", kEnd, registry);
    // The end event has no class of its own; it is kept as an Unknown record.
    ASSERT_EQ(ended.script.size(), 1u);
    EXPECT_EQ(ended.script[0]->class_name(), "Unknown");
    EXPECT_EQ(ended.script[0]->data, kEnd);

    // No end event follows the eight-byte subroutine event, so a decoder that carried on past it
    // would run off the block and throw.
    const Bytes call = join({event(0x04, 4), Bytes{0x1C, 0, 0, 0, 0, 0, 0x01, 0x40}});
    const Subaction calling(entry_for(0), 0, "Call", call, registry);
    ASSERT_EQ(calling.script.size(), 2u);
    ASSERT_EQ(calling.subroutine_events.size(), 1u);
    // Comparing shared pointers compares identity: both lists must hold the same record, not equal
    // copies.
    EXPECT_EQ(calling.script[1], calling.subroutine_events[0]);
    // The value is the event's second word, here 00 00 01 40.
    EXPECT_EQ(calling.subroutine_events[0]->value(), 0x140u);
}

TEST(Decoder, JumpsAndReturnsNeitherEndNorMoveDecoding) {
    EventRegistry registry;
    // The jump target 0x1234 lies far outside this 20-byte block, so following it would fail.
    // Decoding must simply go on with the next bytes, giving four records: jump, return, rumble
    // and end.
    const Bytes block = join({Bytes{0x14, 0, 0, 0, 0, 0, 0x12, 0x34}, event(0x18, 4), event(0xAC, 4), kEnd});
    const Subaction subaction(entry_for(0), 0, "Loop", block, registry);
    ASSERT_EQ(subaction.script.size(), 4u);
    ASSERT_EQ(subaction.goto_events.size(), 1u);
    EXPECT_EQ(subaction.goto_events[0]->value(), 0x1234u);
    EXPECT_EQ(subaction.script[2]->class_name(), "Rumble");
}

TEST(Decoder, PerKindListsShareTheScriptsRecordsAndTheRegistryFollowsScriptOrder) {
    EventRegistry registry;
    const Bytes block = join({event(0x28, 20), event(0x2C, 20), event(0x44, 12), event(0x88, 12), event(0xB8, 4),
                              event(0x2D, 20), event(0x88, 12), kEnd});
    const Subaction first(entry_for(0), 0, "First", block, registry);
    // Offset 20 skips the leading graphic event, so this script overlaps the rest of the first one
    // and decodes the same hitboxes, sound, throws and aura again.
    const Subaction second(entry_for(20), 1, "Second", block, registry);

    ASSERT_EQ(first.script.size(), 8u);
    EXPECT_EQ(first.gfx.size(), 1u);
    EXPECT_EQ(first.sfx.size(), 1u);
    EXPECT_EQ(first.auras.size(), 1u);
    ASSERT_EQ(first.hitboxes.size(), 2u);
    ASSERT_EQ(first.throws.size(), 2u);
    // The indexes follow the block: the hitboxes are events 1 and 5, the throws events 3 and 6.
    EXPECT_EQ(first.script[1], first.hitboxes[0]);
    EXPECT_EQ(first.script[5], first.hitboxes[1]);
    EXPECT_EQ(first.script[6], first.throws[1]);
    EXPECT_TRUE(first.goto_events.empty());

    // The registry is filled as subactions are constructed, so all hitboxes of the first come
    // before those of the second, each group in script order.
    const std::vector<std::shared_ptr<Hitbox>> hitboxes{first.hitboxes[0], first.hitboxes[1], second.hitboxes[0],
                                                        second.hitboxes[1]};
    EXPECT_EQ(registry.all_hitboxes, hitboxes);
    EXPECT_EQ(registry.all_sfx.size(), 2u);
    EXPECT_EQ(registry.all_auras.size(), 2u);
    EXPECT_NE(first.hitboxes[1], second.hitboxes[0]);  // same bytes, separate records
}

TEST(Subaction, StartsWithItsEntryNameAndDefaults) {
    EventRegistry registry;
    const Bytes entry = entry_for(0);
    Subaction subaction(entry, 7, "Attack11", kEnd, registry);
    EXPECT_EQ(subaction.data, entry);
    EXPECT_EQ(subaction.index, 7u);
    EXPECT_EQ(subaction.name, "Attack11");
    EXPECT_EQ(subaction.name_offset(), 0x11111111u);
    EXPECT_EQ(subaction.events_offset(), 0u);
    EXPECT_EQ(subaction.friendly_name, "Nameless");
    EXPECT_EQ(subaction.tags, std::vector<std::string>{"subaction"});
    EXPECT_FALSE(subaction.custom);
    // The multiplier starts as a whole number, and the next check keeps it from turning into a
    // real 1.0.
    EXPECT_EQ(subaction.fsm_multiplier, Number::whole(1));
    EXPECT_FALSE(subaction.fsm_multiplier.is_real());
    EXPECT_FALSE(subaction.multiple_hits);

    subaction.write_events_offset(0x00ABCDEF);
    Bytes moved = entry;
    // Comparing the full entry shows that only bytes 12 to 15 change.
    write_be32(moved, 12, 0x00ABCDEF);
    EXPECT_EQ(subaction.data, moved);
}

TEST(Subaction, AddEventLeavesTheKindListsAlone) {
    EventRegistry registry;
    Subaction subaction(entry_for(0), 3, "Attack11", join({event(0x2C, 20), kEnd}), registry);
    // The record is built directly instead of decoded, so it may be eight bytes long although the
    // decoder gives command 0xFC four.
    auto inserted = std::make_shared<Unknown>(event(0xFC, 8), 0x200);
    subaction.add_event(0, inserted);
    ASSERT_EQ(subaction.script.size(), 3u);
    EXPECT_EQ(subaction.script[0], inserted);
    EXPECT_EQ(subaction.hitboxes.size(), 1u);
    // The first 3 in the message is the subaction's index, the last one the script's length after
    // the insertion above. Position 4 would leave a gap.
    EXPECT_EQ(thrown_message([&] { subaction.add_event(4, inserted); }),
              "subaction 3: cannot add an event at position 4 of a script of 3");
}

TEST(Subaction, TagsGoToEveryHitboxOrThrowOfTheScript) {
    EventRegistry registry;
    Subaction subaction(entry_for(0), 0, "ThrowF", join({event(0x88, 12), event(0x2C, 20), event(0x88, 12), kEnd}),
                        registry);
    subaction.add_throw_tags({"throw", "fthrow"});
    subaction.add_hitbox_tags({"grab"});
    // Adding the same tag twice is deliberate: tags are appended without removing duplicates, as
    // the expected lists show.
    subaction.add_hitbox_tags({"grab"});
    // Each throw already carries "throw" by default, hence the doubled tag.
    for (const auto& throw_event : subaction.throws)
        EXPECT_EQ(throw_event->tags, (std::vector<std::string>{"throw", "throw", "fthrow"}));
    EXPECT_EQ(subaction.hitboxes[0]->tags, (std::vector<std::string>{"hitbox", "grab", "grab"}));
}

TEST(Decoder, RefusesScriptsThatLeaveTheDataBlock) {
    EventRegistry registry;
    struct Case {
        const char* name;
        Bytes block;
        std::uint32_t events_offset;
        std::string message;
    };
    // Every case sits right at a limit. Offset 4 in a four-byte block is already outside. Two
    // timers fill eight bytes and leave no command to read at 8. A hitbox at 4 needs bytes up to
    // 24 but the block ends at 16, and the subroutine event needs 12 of 8.
    const Case cases[] = {
        {"events offset", kEnd, 4, "events offset 0x4 lies outside the data block (0x4)"},
        {"no end event", join({event(0x04, 4), event(0x08, 4)}), 0,
         "script from 0x0 runs past the end of the data block (0x8) without an end event"},
        {"event past the end", join({event(0x04, 4), event(0x2C, 12)}), 0,
         "event at 0x4 (20 bytes) goes past the end of the data block (0x10)"},
        {"subroutine cut short", join({event(0x04, 4), Bytes{0x1C, 0, 0, 0}}), 0,
         "event at 0x4 (8 bytes) goes past the end of the data block (0x8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Construction itself must throw, so no subaction with a partly decoded script ever
        // reaches a caller.
        EXPECT_EQ(thrown_message([&] { Subaction(entry_for(c.events_offset), 0, "Bad", c.block, registry); }),
                  c.message);
    }
    // The block is valid here, which leaves the entry's length as the only cause of the error.
    EXPECT_EQ(thrown_message([&] { Subaction(Bytes(20), 0, "Short", kEnd, registry); }),
              "a subaction entry needs 24 bytes, not 20");
}

TEST(WriteEvents, RecordsGoBackToTheirOffsetsAndTheLaterEntryWins) {
    test::FighterParts parts;
    parts.subactions = {{"Attack11", join({event(0x2C, 20), kEnd})}, {"Attack12", kEnd}};
    // Offsets in the archive count from the data block, which begins 0x20 bytes into the file.
    // Entry 1 starts 24 bytes into the table and keeps its events offset 12 bytes further on.
    test::FighterArchive archive = test::build_fighter_archive(parts);
    // Both entries point at the first script.
    write_be32(archive.file, 0x20 + archive.subaction_table + 24 + 12, archive.script_offsets[0]);
    // The fighter works on these shared bytes, so writes to its live data block can be seen
    // through this pointer, while archive.file stays as the untouched reference.
    const SharedBytes file = test::share(archive.file);
    FighterDat dat("PlMr.dat", file, [](const std::string&) {});
    EventRegistry registry;
    const std::vector<Subaction> subactions = dat.get_subactions(registry);
    ASSERT_EQ(registry.all_hitboxes.size(), 2u);

    // Writing unmodified records back must reproduce the file byte for byte.
    subactions[0].write_events(dat.live_data_block());
    EXPECT_EQ(*file, archive.file);

    subactions[0].hitboxes[0]->set("damage", 7);
    subactions[1].hitboxes[0]->set("damage", 9);
    // Both records go to the same offset, so order decides: the first subaction writes 7, then the
    // second replaces it with 9.
    for (const Subaction& subaction : subactions) subaction.write_events(dat.live_data_block());
    const std::size_t hitbox = 0x20 + archive.script_offsets[0];
    // Damage is the low nine bits of the record's first word, which fall in its bytes 2 and 3.
    EXPECT_EQ(read_be16(*file, hitbox + 2) & 0x1FF, 9);
    Bytes expected = archive.file;
    std::copy(subactions[1].hitboxes[0]->data.begin(), subactions[1].hitboxes[0]->data.end(),
              expected.begin() + static_cast<std::ptrdiff_t>(hitbox));
    EXPECT_EQ(*file, expected);

    // A record that runs past the block's end is refused, naming the subaction.
    Bytes short_block(archive.script_offsets[0] + 4);
    // The shortened block holds only four of the hitbox's 20 bytes, so its first event already
    // fails the bounds check.
    EXPECT_EQ(thrown_message([&] { subactions[0].write_events(short_block); }),
              "subaction 0 event at " + hex(archive.script_offsets[0]) +
                  " (20 bytes) goes past the end of the data block (" + hex(short_block.size()) + ")");
}

}  // namespace
}  // namespace pebble
