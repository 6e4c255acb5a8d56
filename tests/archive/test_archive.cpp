/*
 * Builds small archives in memory for the tests, with offsets known to the caller. The fighter
 * builder lays out a data block first, reserving its header and subaction table as zeros and
 * filling in their offsets as the names and scripts are appended. It then hands the block to the
 * general builder, which wraps it with a header, relocation table, nodes and strings. Numbers are
 * written big-endian throughout, and the offsets returned to the caller count from the start of
 * the data block, not of the file.
 */
#include "archive/test_archive.hpp"

namespace pebble::test {
namespace {

// The highest byte goes first: 0x12345678 is appended as 12 34 56 78.
void append_be32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Overwrites four bytes that must already exist; it neither grows the buffer nor checks the
// offset.
void put_be32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Returns where the added bytes begin, which is the block's size before the insert.
std::uint32_t append(Bytes& block, const Bytes& bytes) {
    const auto offset = static_cast<std::uint32_t>(block.size());
    block.insert(block.end(), bytes.begin(), bytes.end());
    return offset;
}

}  // namespace

Bytes build_archive(const ArchiveLayout& layout) {
    Bytes strings;
    Bytes nodes;
    // Roots must come before references, as the header gives only their counts. Each node stores
    // the string table's size before its own name is added: after "PlyTest_Share_joint" (19
    // characters and a zero) the next name starts at 20.
    for (const auto* list : {&layout.roots, &layout.references}) {
        for (const ArchiveNode& node : *list) {
            append_be32(nodes, node.data_offset);
            append_be32(nodes, static_cast<std::uint32_t>(strings.size()));
            strings.insert(strings.end(), node.name.begin(), node.name.end());
            strings.push_back(0);
        }
    }
    strings.insert(strings.end(), layout.string_tail.begin(), layout.string_tail.end());

    Bytes file;
    append_be32(file, 0);  // file size, set below
    append_be32(file, static_cast<std::uint32_t>(layout.data_block.size()));
    append_be32(file, layout.relocation_count);
    append_be32(file, static_cast<std::uint32_t>(layout.roots.size()));
    append_be32(file, static_cast<std::uint32_t>(layout.references.size()));
    // The five words written so far take 20 bytes; the other 12 of the header are filler.
    file.resize(0x20, 0xEE);
    file.insert(file.end(), layout.data_block.begin(), layout.data_block.end());
    for (std::uint32_t i = 0; i < layout.relocation_count; ++i) append_be32(file, 4 * i);
    file.insert(file.end(), nodes.begin(), nodes.end());
    file.insert(file.end(), strings.begin(), strings.end());
    // The total is known only now that every section has been added.
    put_be32(file, 0, static_cast<std::uint32_t>(file.size()));
    return file;
}

SharedBytes share(Bytes bytes) { return std::make_shared<Bytes>(std::move(bytes)); }

FighterArchive build_fighter_archive(const FighterParts& parts) {
    FighterArchive archive;
    Bytes block(kTestAttributesOffset, 0);
    append(block, parts.attributes);
    // The special block starts where the attributes stop, so its offset is also their end.
    const std::uint32_t attributes_end = append(block, parts.special);
    archive.subaction_table = static_cast<std::uint32_t>(block.size());
    // Each subaction gets a zeroed entry of 24 bytes, filled in below once its name and script
    // have a place.
    block.resize(block.size() + 24 * parts.subactions.size(), 0);
    const auto table_end = static_cast<std::uint32_t>(block.size());

    put_be32(block, 0, kTestAttributesOffset);
    put_be32(block, 4, attributes_end);
    put_be32(block, 12, archive.subaction_table);
    put_be32(block, 20, table_end);

    for (std::size_t i = 0; i < parts.subactions.size(); ++i) {
        const std::string& name = parts.subactions[i].name;
        const std::uint32_t name_offset = append(block, Bytes(name.begin(), name.end()));
        block.push_back(0);
        const std::size_t entry = archive.subaction_table + 24 * i;
        put_be32(block, entry, name_offset);
        put_be32(block, entry + 4, 0xA000 + static_cast<std::uint32_t>(i));  // animation offset
        put_be32(block, entry + 20, 0xC0DE);                                 // character id
    }
    while (block.size() % 4 != 0) block.push_back(0);
    // Scripts follow the whole run of names, hence a second pass over the entries. The script's
    // offset goes into the word at 12 of the entry and is also kept for the caller.
    for (std::size_t i = 0; i < parts.subactions.size(); ++i) {
        const std::uint32_t script = append(block, parts.subactions[i].script);
        put_be32(block, archive.subaction_table + 24 * i + 12, script);
        archive.script_offsets.push_back(script);
    }
    for (const Bytes& article : parts.articles)
        archive.articles.push_back({append(block, article), static_cast<std::uint32_t>(article.size())});

    archive.file = build_archive({.data_block = block,
                                  .relocation_count = 2,
                                  .roots = {{0x40, "PlyTest_Share_joint"}, {0, "ftDataTest"}},
                                  .references = {},
                                  .string_tail = {}});
    return archive;
}

}  // namespace pebble::test
