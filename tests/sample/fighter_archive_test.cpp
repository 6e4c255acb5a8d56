/*
 * Builds the archive of each roster fighter and parses it from its raw bytes: header, relocations,
 * named nodes, fighter blocks, subaction table and scripts. check_archive does this from the
 * outside in, with bounds asserted early so that later reads can depend on them, and hands each
 * distinct script to walk_script. Both mark what they meet in a Seen that is shared by the
 * archives of one variant, so a feature has to turn up somewhere in that set and not in each
 * fighter. The remaining tests cover repeatable output, differing variants and refused names.
 */
#include "fighter_archive.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/graphic_lists.hpp"
#include "fighters/roster.hpp"
#include "util/bytes.hpp"
#include "util/error.hpp"

// Checks the synthetic fighter archives against the archive and script formats, reading them
// with a small reader of its own rather than anything the builder uses.

namespace pebble::sample {
namespace {

// Offsets stored in an archive count from the end of this header, so data offset 0 is file offset
// 0x20. Mixing up the two kinds of offset is the easiest mistake to make here.
constexpr std::uint32_t kHeaderSize = 0x20;
// Size of the block shared in form by the fighters; the fighter's special block, whose size comes
// from the roster, follows it directly.
constexpr std::uint32_t kCommonAttributeBlockSize = 384;
// One subaction entry. The checks use two of its words: the name's offset at 0 and the script's
// offset at 12.
constexpr std::uint32_t kEntrySize = 24;
// Must agree with the size listed for kind 0x2C below, since projectile records are hitbox events
// stored outside the scripts.
constexpr std::uint32_t kHitboxSize = 20;

// Size in bytes of one event, command word included. `kind` is the command byte with its two low
// bits cleared, so it is a multiple of 4.
struct KindSize {
    std::uint8_t kind;
    std::uint32_t size;
};

// The decoder's table; kinds not listed are 4 bytes long.
constexpr KindSize kEventSizes[] = {{0x00, 4}, {0x04, 4},  {0x08, 4},  {0x0C, 4},  {0x10, 4},  {0x14, 8},  {0x18, 4},
                                    {0x1C, 8}, {0x28, 20}, {0x2C, 20}, {0x3C, 4},  {0x40, 4},  {0x44, 12}, {0x48, 4},
                                    {0x4C, 4}, {0x50, 4},  {0x5C, 4},  {0x60, 4},  {0x68, 4},  {0x6C, 4},  {0x70, 4},
                                    {0x74, 4}, {0x78, 4},  {0x7C, 4},  {0x88, 12}, {0x98, 28}, {0x9C, 16}, {0xAC, 4},
                                    {0xB8, 4}, {0xCC, 4},  {0xD0, 4},  {0xD8, 12}, {0xDC, 12}, {0xE0, 8},  {0xE8, 16}};

// Needed beside event_size because a size of 4 does not tell a listed kind from an unlisted one.
bool in_table(std::uint8_t kind) {
    return std::any_of(std::begin(kEventSizes), std::end(kEventSizes),
                       [&](const KindSize& k) { return k.kind == kind; });
}

std::uint32_t event_size(std::uint8_t kind) {
    for (const KindSize& entry : kEventSizes)
        if (entry.kind == kind) return entry.size;
    return 4;
}

// A half-open stretch of the data block: `end` is the first offset past it. `what` is used to name
// the piece in failure messages.
struct Range {
    std::uint32_t begin;
    std::uint32_t end;
    std::string what;
};

// Ranges that merely touch do not overlap: for 0 to 4 and 4 to 8 the second test is 4 < 4, which
// is false.
bool overlap(const Range& a, const Range& b) { return a.begin < b.end && b.begin < a.end; }

// What the scripts of a set of archives show, gathered for the coverage checks.
struct Seen {
    // Kinds are stored with the low bits cleared, so they can be compared directly with the table.
    // The flags below start false and are never set back, which lets one Seen gather over many
    // scripts.
    std::set<std::uint8_t> kinds;
    bool unknown_kind = false;
    bool hitbox_low_bits = false;
    bool excluded_element = false;
    bool angle_361 = false;
    bool meteor_or_spike_angle = false;
    bool set_knockback = false;
    bool common_sfx = false;
    bool own_sfx = false;
    bool full_black_aura = false;
    bool ends_with_subroutine = false;
    bool bare_end_script = false;
    bool shared_script = false;
    bool several_hits = false;
    bool good_graphic = false;
    bool rare_graphic = false;
    bool bad_graphic = false;
    bool other_graphic = false;
};

// Big-endian access in two address spaces: word() takes a file offset, while the data_ methods
// take a data offset and add the header. It keeps a reference, so the bytes must outlive the
// reader.
class ArchiveReader {
public:
    explicit ArchiveReader(const Bytes& bytes) : bytes_(bytes) {}

    std::uint32_t word(std::uint32_t file_offset) const { return read_be32(bytes_, file_offset); }
    std::uint32_t data_word(std::uint32_t data_offset) const { return word(kHeaderSize + data_offset); }
    std::uint8_t data_byte(std::uint32_t data_offset) const { return bytes_.at(kHeaderSize + data_offset); }

private:
    const Bytes& bytes_;
};

// Walks the script at `start` and returns its event ranges; records what it shows in `seen`.
std::vector<Range> walk_script(const ArchiveReader& archive, std::uint32_t data_size, std::uint32_t start, Seen& seen,
                               bool& ended_on_subroutine) {
    std::vector<Range> events;
    std::uint32_t offset = start;
    // Zero stands for "no hitbox yet". A real end cannot be 0, since a hitbox event is 20 bytes
    // long.
    std::uint32_t previous_hitbox_end = 0;
    for (;;) {
        // The command word must fit before its kind can be read; the event's full size can be
        // checked only after that. Because each step moves forward by at least 4 bytes, a script
        // without an end stops here instead of looping.
        if (offset + 4 > data_size) {
            ADD_FAILURE() << "script at " << start << " runs out of the data block";
            return events;
        }
        const std::uint8_t command = archive.data_byte(offset);
        // The two low bits of the command byte belong to the event's data: 0x2C, 0x2D, 0x2E and
        // 0x2F are all hitboxes.
        const std::uint8_t kind = command & 0xFC;
        const std::uint32_t size = event_size(kind);
        if (offset + size > data_size) {
            ADD_FAILURE() << "event at " << offset << " of kind " << int{kind} << " passes the data block's end";
            return events;
        }
        events.push_back({offset, offset + size, "event"});
        seen.kinds.insert(kind);
        seen.unknown_kind = seen.unknown_kind || !in_table(kind);
        if (kind == 0x2C) {
            const std::uint32_t word3 = archive.data_word(offset + 12);
            const std::uint32_t word4 = archive.data_word(offset + 16);
            // The angle is the top 9 bits of the word. A word of 0xB4800000 gives 361.
            const std::uint32_t angle = word3 >> 23;
            const std::uint32_t element = (word4 >> 18) & 0x1F;
            seen.hitbox_low_bits = seen.hitbox_low_bits || (command & 3) != 0;
            seen.angle_361 = seen.angle_361 || angle == 361;
            // Both bounds are excluded, so 231 to 309 count.
            seen.meteor_or_spike_angle = seen.meteor_or_spike_angle || (230 < angle && angle < 310);
            seen.set_knockback = seen.set_knockback || ((word3 >> 5) & 0x1FF) > 0;
            seen.excluded_element = seen.excluded_element || element == 8 || element == 11;
            // Hitboxes placed back to back belong to one hit. After hitboxes at 100 and 120 the
            // end is 140; one at 140 continues the group, while one at 144 has another event
            // before it and counts as a further hit.
            if (previous_hitbox_end != 0 && offset > previous_hitbox_end) seen.several_hits = true;
            previous_hitbox_end = offset + size;
        } else if (kind == 0x44) {
            // The sound id is the low 20 bits of the second word. Ids up to 4095 are counted as
            // common and higher ones as the fighter's own.
            const std::uint32_t id = archive.data_word(offset + 4) & 0xFFFFF;
            (id <= 4095 ? seen.common_sfx : seen.own_sfx) = true;
        } else if (kind == 0x28) {
            // The id straddles two words: its high half is the low half of the first, its low half
            // the high half of the second. 0x28000001 followed by 0x04D20000 gives 0x000104D2.
            const std::uint32_t id = (archive.data_word(offset) & 0xFFFF) << 16 | archive.data_word(offset + 4) >> 16;
            const auto listed = [&](const auto& list) { return std::ranges::find(list, id) != std::end(list); };
            // The order matters for an id that is in more than one list: it is counted under the
            // first list that holds it.
            if (listed(kRare))
                seen.rare_graphic = true;
            else if (listed(kBadlist))
                seen.bad_graphic = true;
            else if (listed(kGoodlist))
                seen.good_graphic = true;
            else
                seen.other_graphic = true;
        } else if (kind == 0xB8) {
            seen.full_black_aura = seen.full_black_aura || ((archive.data_word(offset) >> 15) & 0x1FF) == 308;
        } else if (kind == 0x14 || kind == 0x1C) {
            // The target is checked to lie in the data block but is not followed, so the events
            // there are not part of the returned ranges.
            EXPECT_LT(archive.data_word(offset + 4), data_size) << "jump target of the event at " << offset;
        }
        // Kind 0x1C ends the walk just as the end event does, because control does not come back
        // to the word after it. Kind 0x14 does come back, so the walk carries on past its 8 bytes.
        if (kind == 0x00 || kind == 0x1C) {
            ended_on_subroutine = kind == 0x1C;
            return events;
        }
        offset += size;
    }
}

std::map<std::string_view, std::uint32_t> highest_named_subactions() {
    // A few of the highest indexes that the common names and the descriptors give a name.
    return {{"PlKb.dat", 426}, {"PlDk.dat", 336}, {"PlPr.dat", 326}, {"PlNn.dat", 320}, {"PlBo.dat", 286}};
}

// Checks one archive from header to scripts. A failed ASSERT leaves just this function, so the
// caller still goes on to the next fighter. `seen` is added to and never cleared here.
void check_archive(const RosterEntry& fighter, std::uint32_t variant, Seen& seen) {
    SCOPED_TRACE(std::string(fighter.archive) + " variant " + std::to_string(variant));
    const Bytes bytes = fighter_archive(fighter.archive, variant);
    const ArchiveReader archive(bytes);
    ASSERT_GE(bytes.size(), kHeaderSize);

    // Header and tables.
    ASSERT_EQ(archive.word(0x00), bytes.size());
    const std::uint32_t data_size = archive.word(0x04);
    const std::uint32_t relocation_count = archive.word(0x08);
    // The node table holds two groups one after the other, each with its own count in the header;
    // they are read as a single list.
    const std::uint32_t node_count = archive.word(0x0C) + archive.word(0x10);
    ASSERT_GE(archive.word(0x0C), 2u);
    // Worked out in 64 bits so that large counts cannot wrap around and slip past the check below.
    // With a data size of 0x1000, 10 relocations and 2 nodes, the tables start at 0x1020 and the
    // strings at 0x1020 + 40 + 16 = 0x1058.
    const std::uint64_t relocation_table = kHeaderSize + std::uint64_t{data_size};
    const std::uint64_t string_table = relocation_table + 4ull * relocation_count + 8ull * node_count;
    ASSERT_LT(string_table, bytes.size());
    EXPECT_EQ(bytes.back(), 0) << "the string table ends with a terminated name";
    EXPECT_EQ(data_size % 4, 0u);

    for (std::uint32_t i = 0; i < relocation_count; ++i) {
        // The cast loses nothing: the table lies within the file, and the file's size was found
        // equal to a 32-bit word.
        const std::uint32_t pointer_word = archive.word(static_cast<std::uint32_t>(relocation_table) + 4 * i);
        ASSERT_LE(pointer_word + 4, data_size);
        EXPECT_EQ(pointer_word % 4, 0u);
        // Two steps of indirection: the table gives the place of a word, and that word in turn
        // holds a data offset. Both have to stay within the data block.
        EXPECT_LT(archive.data_word(pointer_word), data_size) << "relocated word at " << pointer_word;
    }

    std::vector<std::pair<std::string, std::uint32_t>> nodes;
    const std::uint32_t node_table = static_cast<std::uint32_t>(relocation_table) + 4 * relocation_count;
    for (std::uint32_t i = 0; i < node_count; ++i) {
        const std::uint32_t data_offset = archive.word(node_table + 8 * i);
        const std::uint64_t name_at = string_table + archive.word(node_table + 8 * i + 4);
        ASSERT_LT(name_at, bytes.size());
        // A name has to begin at the start of the string table or just after the zero that ends
        // the previous name.
        EXPECT_TRUE(name_at == string_table || bytes[name_at - 1] == 0)
            << "node " << i << " names the middle of a string";
        std::string name;
        for (std::uint64_t at = name_at; bytes.at(at) != 0; ++at) name += static_cast<char>(bytes[at]);
        EXPECT_FALSE(name.empty());
        EXPECT_LT(data_offset, data_size) << name;
        nodes.emplace_back(name, data_offset);
    }
    const auto is_ft_data = [](const auto& node) { return node.first.find("ftData") != std::string::npos; };
    ASSERT_EQ(std::count_if(nodes.begin(), nodes.end(), is_ft_data), 1);
    // The later steps take the first node as the fighter header, so being present somewhere in the
    // list is not enough.
    ASSERT_TRUE(is_ft_data(nodes.front()));

    // Fighter header and its blocks.
    const std::uint32_t header = nodes.front().second;
    // The words read next, at 0, 4, 12 and 20, all lie in these 24 bytes.
    ASSERT_LE(header + 24, data_size);
    const std::uint32_t attributes = archive.data_word(header);
    const std::uint32_t attributes_end = archive.data_word(header + 4);
    const std::uint32_t table = archive.data_word(header + 12);
    const std::uint32_t table_end = archive.data_word(header + 20);
    EXPECT_EQ(attributes_end - attributes, kCommonAttributeBlockSize);
    ASSERT_LE(attributes_end + fighter.special_block_size, data_size);
    ASSERT_LT(table, table_end);
    ASSERT_LE(table_end, data_size);
    // Makes the division below exact; 427 entries, for instance, take 10248 bytes.
    ASSERT_EQ((table_end - table) % kEntrySize, 0u);
    const std::uint32_t count = (table_end - table) / kEntrySize;
    EXPECT_GE(count, 300u);
    const auto highest = highest_named_subactions();
    if (const auto found = highest.find(fighter.archive); found != highest.end()) {
        // An index must be below the count, so a highest index of 426 calls for at least 427
        // entries.
        EXPECT_GT(count, found->second);
    }

    // Pieces whose places are dictated by the roster. Whatever else the builder lays out has to go
    // around them.
    std::vector<Range> fixed;
    for (const ArticleBlock& article : fighter.articles) {
        EXPECT_LE(article.offset + article.size, data_size);
        fixed.push_back({article.offset, article.offset + article.size, "article"});
    }
    for (const ProjectileSlot& slot : fighter.projectiles) {
        // Projectile slots are given as file offsets and articles as data offsets, so the header
        // is taken off here but not above.
        const std::uint32_t at = slot.file_offset - kHeaderSize;
        ASSERT_LE(at + kHitboxSize, data_size);
        EXPECT_EQ(archive.data_byte(at) & 0xFC, 0x2C) << "projectile record at file offset " << slot.file_offset;
        fixed.push_back({at, at + kHitboxSize, "projectile hitbox"});
    }
    std::vector<Range> structures = {{header, header + 24, "fighter header"},
                                     {attributes, attributes_end + fighter.special_block_size, "attribute blocks"},
                                     {table, table_end, "subaction table"}};

    // Entries, their names and their scripts.
    std::map<std::uint32_t, int> script_users;
    std::vector<Range> script_events;
    for (std::uint32_t index = 0; index < count; ++index) {
        SCOPED_TRACE("subaction " + std::to_string(index));
        const std::uint32_t entry = table + index * kEntrySize;
        const std::uint32_t name = archive.data_word(entry);
        const std::uint32_t events = archive.data_word(entry + 12);
        std::uint32_t name_end = name;
        while (name_end < data_size && archive.data_byte(name_end) != 0) ++name_end;
        // The loop above also stops at the end of the data block, and this tells that case from a
        // real terminator.
        ASSERT_LT(name_end, data_size) << "name not terminated inside the data block";
        EXPECT_GT(name_end, name);
        // One byte more than the text, so that the terminating zero is protected from overlaps
        // too.
        structures.push_back({name, name_end + 1, "subaction name"});

        ASSERT_GT(events, 20u);
        if (++script_users[events] > 1) {
            seen.shared_script = true;
            continue;
        }
        bool ended_on_subroutine = false;
        const std::vector<Range> walked = walk_script(archive, data_size, events, seen, ended_on_subroutine);
        seen.ends_with_subroutine = seen.ends_with_subroutine || ended_on_subroutine;
        seen.bare_end_script = seen.bare_end_script || walked.size() == 1;
        script_events.insert(script_events.end(), walked.begin(), walked.end());

        // These four subactions are the throws, and each script walked for them has to contain a
        // throw event, kind 0x88.
        if (247 <= index && index <= 250) {
            EXPECT_TRUE(std::any_of(walked.begin(), walked.end(), [&](const Range& e) {
                return (archive.data_byte(e.begin) & 0xFC) == 0x88;
            })) << "a throw subaction without a throw event";
        }
    }

    // Fixed roles the animation and sound commands meet, walked again even when shared.
    const auto script_of = [&](std::uint32_t index, bool& ended_on_subroutine) {
        // A throwaway record, so looking at a script a second time does not feed the coverage
        // checks.
        Seen scratch;
        return walk_script(archive, data_size, archive.data_word(table + index * kEntrySize + 12), scratch,
                           ended_on_subroutine);
    };
    const auto holds = [&](const std::vector<Range>& events, std::uint8_t kind) {
        return std::any_of(events.begin(), events.end(),
                           [&](const Range& e) { return (archive.data_byte(e.begin) & 0xFC) == kind; });
    };
    for (const std::uint32_t smash : {60u, 61u, 62u, 63u, 64u, 66u, 67u}) {
        SCOPED_TRACE("smash attack " + std::to_string(smash));
        bool subroutine = false;
        const std::vector<Range> events = script_of(smash, subroutine);
        EXPECT_TRUE(holds(events, 0x2C));
        // Among these smash attacks, 60 alone has a subroutine call that returns (0x14) and 61
        // alone ends by jumping away (0x1C), which gives both forms a known place.
        EXPECT_EQ(holds(events, 0x14), smash == 60);
        EXPECT_EQ(subroutine, smash == 61);
    }
    bool dash_subroutine = false;
    EXPECT_EQ(script_of(12, dash_subroutine).size(), 1u) << "Dash is a lone end event";
    bool dash_attack_subroutine = false;
    const std::vector<Range> dash_attack = script_of(52, dash_attack_subroutine);
    EXPECT_TRUE(std::any_of(dash_attack.begin(), dash_attack.end(), [&](const Range& e) {
        return (archive.data_byte(e.begin) & 0xFC) == 0x44 && (archive.data_word(e.begin + 4) & 0xFFFFF) > 4095;
    })) << "Dash Attack plays no sound of the fighter's own";

    const auto expect_apart = [](const Range& a, const Range& b) {
        EXPECT_FALSE(overlap(a, b)) << a.what << " at " << a.begin << " overlaps " << b.what << " at " << b.begin;
    };
    // Pieces are compared across the lists and not within one.
    for (const Range& piece : structures)
        for (const Range& block : fixed) expect_apart(piece, block);
    for (const Range& event : script_events) {
        for (const Range& block : fixed) expect_apart(event, block);
        for (const Range& piece : structures) expect_apart(event, piece);
    }
}

TEST(FighterArchive, EveryRosterArchiveFollowsTheFormatAndShowsEveryEventKind) {
    for (std::uint32_t variant : {0u, 1u, 7u}) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        // Starts afresh for each variant, so what one variant shows cannot make up for a gap in
        // another.
        Seen seen;
        for (const RosterEntry& fighter : kRoster) check_archive(fighter, variant, seen);
        for (const KindSize& entry : kEventSizes)
            EXPECT_TRUE(seen.kinds.count(entry.kind)) << "kind " << int{entry.kind};
        EXPECT_TRUE(seen.unknown_kind);
        EXPECT_TRUE(seen.hitbox_low_bits);
        EXPECT_TRUE(seen.excluded_element);
        EXPECT_TRUE(seen.angle_361);
        EXPECT_TRUE(seen.meteor_or_spike_angle);
        EXPECT_TRUE(seen.set_knockback);
        EXPECT_TRUE(seen.common_sfx);
        EXPECT_TRUE(seen.own_sfx);
        EXPECT_TRUE(seen.full_black_aura);
        EXPECT_TRUE(seen.ends_with_subroutine);
        EXPECT_TRUE(seen.bare_end_script);
        EXPECT_TRUE(seen.shared_script);
        EXPECT_TRUE(seen.several_hits);
        EXPECT_TRUE(seen.good_graphic);
        EXPECT_TRUE(seen.rare_graphic);
        EXPECT_TRUE(seen.bad_graphic);
        EXPECT_TRUE(seen.other_graphic);
    }
}

TEST(FighterArchive, SameArgumentsGiveSameBytesAndVariantsDiffer) {
    for (const RosterEntry& fighter : kRoster) {
        SCOPED_TRACE(std::string(fighter.archive));
        const Bytes first = fighter_archive(fighter.archive, 0);
        EXPECT_EQ(first, fighter_archive(fighter.archive, 0));
        const Bytes second = fighter_archive(fighter.archive, 1);
        const Bytes third = fighter_archive(fighter.archive, 2);
        EXPECT_NE(first, second);
        EXPECT_NE(first, third);
        // Three variants are compared in pairs, which also catches a builder that merely
        // alternates between two results.
        EXPECT_NE(second, third);
    }
}

TEST(FighterArchive, RefusesAFileOutsideTheRoster) {
    // A name that looks like a fighter file is still refused with an Error if the roster does not
    // have it.
    EXPECT_THROW(fighter_archive("PlXx.dat", 0), Error);
    EXPECT_THROW(fighter_archive("PlCo.dat", 0), Error);
}

}  // namespace
}  // namespace pebble::sample
