/*
 * Builds the bytes of one synthetic fighter archive from an archive name and a variant number.
 * fighter_archive() claims the ranges whose offsets are fixed, places the header, attributes,
 * subaction table, names, scripts and joint blocks around them, then writes the pointers between
 * the pieces and the contents of the claimed ranges. One random generator feeds the helpers in
 * turn, so the order of the calls shapes the bytes as much as the ranges they draw from. The
 * finished block goes to assemble_archive() together with its relocations and its root and
 * reference nodes.
 */
#include "fighter_archive.hpp"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/dat_header.hpp"
#include "archive_writer.hpp"
#include "events/field_lookup.hpp"
#include "events/hitbox.hpp"
#include "events/subaction.hpp"
#include "fighter_scripts.hpp"
#include "fighters/common_attributes.hpp"
#include "fighters/descriptor_tables.hpp"
#include "fighters/fighter_header.hpp"
#include "fighters/roster.hpp"
#include "sample_draws.hpp"
#include "script_writer.hpp"
#include "util/error.hpp"

namespace pebble::sample {
namespace {

// The layout the program reads, by its own names.
constexpr std::uint32_t kArchiveHeaderSize = dat_header::kSize;  // file offset = data-block offset + this
constexpr std::uint32_t kFighterHeaderBytes = kFighterHeaderSize;
// Also the distance from the start of the common attributes to the special ones, so
// common_attributes() has to write exactly this many bytes.
constexpr std::uint32_t kCommonAttributeBlockSize = 4 * kCommonAttributeCount;
constexpr std::uint32_t kSubactionEntrySize = Subaction::kEntrySize;
constexpr std::uint32_t kHitboxRecordSize = Hitbox::kSize;
constexpr std::uint32_t kJointBlockSize = 48;
constexpr std::uint32_t kRelocatedEntries = 4;             // entries whose pointer words the table lists
constexpr std::string_view kLoneTierArchive = "PlPr.dat";  // the one archive whose hitboxes include the weakest

struct SubactionCount {
    std::string_view archive;
    std::uint32_t count;
};

// Enough table entries for every index that the common names and the fighter's descriptor
// name, plus a few unnamed ones; never fewer than 300.
constexpr SubactionCount kSubactionCounts[] = {
    {"PlKp.dat", 320}, {"PlBo.dat", 300}, {"PlCa.dat", 320}, {"PlCh.dat", 300}, {"PlDk.dat", 340}, {"PlDr.dat", 306},
    {"PlFc.dat", 330}, {"PlFx.dat", 330}, {"PlGw.dat", 326}, {"PlGn.dat", 320}, {"PlGk.dat", 320}, {"PlGl.dat", 300},
    {"PlPr.dat", 330}, {"PlKb.dat", 430}, {"PlLk.dat", 316}, {"PlLg.dat", 316}, {"PlMr.dat", 306}, {"PlMs.dat", 330},
    {"PlMh.dat", 300}, {"PlMt.dat", 316}, {"PlNn.dat", 324}, {"PlNs.dat", 330}, {"PlPe.dat", 320}, {"PlPc.dat", 322},
    {"PlPk.dat", 322}, {"PlPp.dat", 316}, {"PlFe.dat", 330}, {"PlSs.dat", 316}, {"PlSk.dat", 320}, {"PlYs.dat", 316},
    {"PlCl.dat", 316}, {"PlZd.dat", 314}};

// Byte offset of a whole-word field within its record.
constexpr std::uint32_t byte_of(const bits::Field& field) { return 4 * field.word; }

// Fighter header words (byte offsets within the header); words 2 and 4 are not read, so the
// sample points them at other nodes' data.
constexpr std::uint32_t kAttributesOffsetWord = byte_of(field_of(kFighterHeaderFields, "ft_attributes_offset"));
constexpr std::uint32_t kAttributesEndWord = byte_of(field_of(kFighterHeaderFields, "ft_attributes_end"));
constexpr std::uint32_t kFirstSpareWord = 8;
constexpr std::uint32_t kSubactionsOffsetWord = byte_of(field_of(kFighterHeaderFields, "ft_subactions_offset"));
constexpr std::uint32_t kSecondSpareWord = 16;
constexpr std::uint32_t kSubactionsEndWord = byte_of(field_of(kFighterHeaderFields, "ft_subactions_end"));

// Subaction entry words (byte offsets within the entry).
constexpr std::uint32_t kNameOffsetWord = byte_of(field_of(kSubactionEntryFields, "name_offset"));
constexpr std::uint32_t kEventsOffsetWord = byte_of(field_of(kSubactionEntryFields, "events_offset"));

// An archive without a row in the table throws, since the size of everything built per subaction
// depends on this count.
std::uint32_t subaction_count(std::string_view archive) {
    for (const SubactionCount& entry : kSubactionCounts)
        if (entry.archive == archive) return entry.count;
    throw Error("no subaction count for sample archive " + std::string(archive));
}

// Keeps the bit pattern, not the number: 1.0f becomes 0x3F800000.
std::uint32_t float_word(float value) { return std::bit_cast<std::uint32_t>(value); }

// Positive and below a few hundred either way, so that percentage changes of a value read as an
// integer stay inside 32 bits.
std::uint32_t random_float_value(SampleRandom& random) {
    // About seven values in ten are fractions from 0.05 to 4; the rest are whole numbers from 1 to
    // 60, stored as floats too.
    return float_word(chance(random, 70) ? real_between(random, 0.05f, 4.0f)
                                         : static_cast<float>(random.between(1, 60)));
}

// A special or article block: small whole numbers where the descriptor reads an integer,
// floats everywhere else (unnamed words included).
Bytes attribute_block(SampleRandom& random, std::uint32_t size, std::span<const AttributeEntry> entries) {
    Bytes block;
    // Whole words go out, so a size that is no multiple of 4 is rounded up: 10 gives 12 bytes.
    for (std::uint32_t offset = 0; offset < size; offset += 4) {
        // A word is an integer only if an integer entry starts at exactly this offset. Float bits
        // there would read as a huge number: 1.0f as 1065353216.
        const bool integer = std::ranges::any_of(
            entries, [&](const AttributeEntry& entry) { return entry.integer && entry.offset == offset; });
        append_be32(block, integer ? random.between(1, 120) : random_float_value(random));
    }
    return block;
}

// Writes one word per table row in table order, so a row's position fixes its offset. A
// whole_number row holds a float without a fraction, an integer row a plain integer.
Bytes common_attributes(SampleRandom& random) {
    Bytes block;
    for (const CommonAttribute& attribute : kCommonAttributes) {
        switch (attribute.kind) {
            case CommonAttributeKind::integer: append_be32(block, random.between(1, 20)); break;
            case CommonAttributeKind::whole_number:
                append_be32(block, float_word(static_cast<float>(random.between(2, 110))));
                break;
            case CommonAttributeKind::real: append_be32(block, float_word(real_between(random, 0.05f, 4.0f))); break;
        }
    }
    return block;
}

Bytes joint_block(SampleRandom& random) {
    Bytes block;
    for (std::uint32_t i = 0; i < kJointBlockSize; i += 4) append_be32(block, random.word());
    return block;
}

// A lone hitbox event with no end event behind it, because the result has to fit the
// kHitboxRecordSize bytes claimed for its slot.
Bytes hitbox_record(SampleRandom& random) {
    ScriptWriter record(random);
    record.hitbox(random_hitbox(random, random.between(1, 20)));
    return record.finish(0);
}

// "PlKp.dat" gives "Kp".
std::string archive_code(std::string_view archive) { return std::string(archive.substr(2, 2)); }

// "Mr. Game & Watch" gives "MrGameWatch".
std::string compact_name(std::string_view name) {
    std::string compact;
    // The cast is needed because isalnum() is undefined for negative values, which a plain char
    // can hold.
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c))) compact += c;
    return compact;
}

// For code "Kp" and index 5 the text is "PlyKp_ACTION_005". The precision in %.2s stops the read
// after two characters, so `code` needs no terminating zero but must hold at least two characters.
Bytes subaction_name(std::string_view code, std::uint32_t index) {
    char text[32];
    std::snprintf(text, sizeof text, "Ply%.2s_ACTION_%03u", code.data(), static_cast<unsigned>(index));
    Bytes name(text, text + std::string_view(text).size());
    // Adding 4 before rounding down leaves room for at least one zero: 16 characters become 20
    // bytes, and 19 become 20 as well.
    name.resize((name.size() + 4) & ~std::size_t{3}, 0);  // zero-terminated, padded to a word
    return name;
}

}  // namespace

Bytes fighter_archive(std::string_view archive_name, std::uint32_t variant, std::span<const ColorTargetPiece> colors) {
    const RosterEntry* fighter = find_roster_entry_by_archive(archive_name);
    if (fighter == nullptr) throw Error("no roster fighter uses the archive " + std::string(archive_name));
    // Every draw below comes from this generator, so adding, removing or moving one changes the
    // values drawn after it.
    SampleRandom random(archive_name, variant);
    const std::string code = archive_code(archive_name);
    const std::uint32_t count = subaction_count(archive_name);

    DataBlockBuilder block;
    // The descriptors read these at fixed offsets, so they are claimed before anything is placed.
    for (const ArticleBlock& article : fighter->articles) block.claim(article.offset, article.size);
    // Projectile slots and colour pieces give file offsets, articles give data-block offsets; only
    // the former need the header size taken off.
    for (const ProjectileSlot& slot : fighter->projectiles)
        block.claim(slot.file_offset - kArchiveHeaderSize, kHitboxRecordSize);
    for (const ColorTargetPiece& piece : colors)
        block.claim(piece.offset - kArchiveHeaderSize, static_cast<std::uint32_t>(piece.bytes.size()));

    const std::uint32_t share_joint = block.place_bytes(joint_block(random));
    // Only the space is taken here: the header's words are offsets of pieces, most of which are
    // placed further down.
    const std::uint32_t header = block.place(kFighterHeaderBytes);
    Bytes attributes = common_attributes(random);
    const DescriptorTables none{};
    // A fighter without descriptor tables falls back to a default-initialized set.
    const DescriptorTables* found = find_descriptor_tables(fighter->descriptor);
    const DescriptorTables& tables = found != nullptr ? *found : none;
    const Bytes special = attribute_block(random, fighter->special_block_size, tables.special_attributes);
    // Common and special attributes are placed as one piece, because the header's end word for the
    // common ones is also where the special ones start. Placed apart, first-fit could put them
    // anywhere.
    attributes.insert(attributes.end(), special.begin(), special.end());
    const std::uint32_t attributes_offset = block.place_bytes(attributes);
    // Reserved before its contents exist, since each entry needs the offsets of its name and
    // script.
    const std::uint32_t table = block.place(count * kSubactionEntrySize);
    std::vector<std::uint32_t> names;
    for (std::uint32_t index = 0; index < count; ++index)
        names.push_back(block.place_bytes(subaction_name(code, index)));
    const std::vector<std::uint32_t> scripts =
        place_fighter_scripts(block, random, count, archive_name == kLoneTierArchive);
    const std::uint32_t matanim_joint = block.place_bytes(joint_block(random));

    block.write_be32(header + kAttributesOffsetWord, attributes_offset);
    // This is the end of the common part only, not of the placed piece, which runs on through the
    // special attributes.
    block.write_be32(header + kAttributesEndWord, attributes_offset + kCommonAttributeBlockSize);
    block.write_be32(header + kFirstSpareWord, share_joint);
    block.write_be32(header + kSubactionsOffsetWord, table);
    block.write_be32(header + kSecondSpareWord, matanim_joint);
    // The end is exclusive: it is the offset just behind the last entry.
    block.write_be32(header + kSubactionsEndWord, table + count * kSubactionEntrySize);

    Bytes entries;
    std::uint32_t animation_offset = 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        const bool animated = !chance(random, 10);
        // The size is a multiple of 0x20 from 0x200 to 0x4000, so the running offset stays a
        // multiple of 0x20 too.
        const std::uint32_t animation_size = animated ? random.between(0x10, 0x200) * 0x20 : 0;
        // Six words go out per entry, so kSubactionEntrySize has to be 24, and the name and script
        // offsets must land where kNameOffsetWord and kEventsOffsetWord say, because the
        // relocations below use those.
        append_be32(entries, names[index]);
        append_be32(entries, animated ? animation_offset : 0);
        append_be32(entries, animation_size);
        append_be32(entries, scripts[index]);
        append_be32(entries, random.between(0, 0x3F));
        append_be32(entries, random.between(0, 3));
        // Animations lie end to end; an entry without one has size 0 and leaves the offset where
        // it is.
        animation_offset += animation_size;
    }
    block.write(table, entries);

    // Articles first: a projectile record may lie inside an article block and must win.
    for (std::size_t k = 0; k < fighter->articles.size(); ++k)
        block.write(fighter->articles[k].offset,
                    attribute_block(random, fighter->articles[k].size, tables.article_attributes[k]));
    for (const ProjectileSlot& slot : fighter->projectiles)
        block.write(slot.file_offset - kArchiveHeaderSize, hitbox_record(random));

    // Written last so that the pieces keep their exact bytes even where one overlaps an article or
    // a projectile record.
    for (const ColorTargetPiece& piece : colors) block.write(piece.offset - kArchiveHeaderSize, piece.bytes);

    std::vector<std::uint32_t> relocations;
    // Every header word is listed as a pointer, the two spare ones included, which is why those
    // also hold offsets of real blocks.
    for (std::uint32_t word = 0; word < kFighterHeaderBytes; word += 4) relocations.push_back(header + word);
    for (std::uint32_t index = 0; index < kRelocatedEntries; ++index) {
        relocations.push_back(table + index * kSubactionEntrySize + kNameOffsetWord);
        relocations.push_back(table + index * kSubactionEntrySize + kEventsOffsetWord);
    }

    // For code "Kp" the second root is named "PlyKp_Share_joint".
    const std::vector<ArchiveNode> roots = {{"ftData" + compact_name(fighter->name), header},
                                            {"Ply" + code + "_Share_joint", share_joint},
                                            {"Ply" + code + "_matanim_joint", matanim_joint}};
    // The reference points 8 bytes into the 48-byte joint block, so it stays inside used data.
    const std::vector<ArchiveNode> references = {{"Ply" + code + "_extern", matanim_joint + 8}};
    return assemble_archive(block.finish(), relocations, roots, references);
}

}  // namespace pebble::sample
