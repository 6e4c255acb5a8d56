#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fighters/roster.hpp"
#include "support/thrown_message.hpp"
#include "util/bytes.hpp"
#include "util/error.hpp"
#include "util/message_sink.hpp"

namespace pebble::test {

struct ArchiveNode {
    std::uint32_t data_offset;
    std::string name;
};

// The parts of a small archive: the data block, a relocation table of `relocation_count`
// entries, root and reference nodes, and a string table holding the node names in node order
// followed by `string_tail`.
struct ArchiveLayout {
    Bytes data_block;
    std::uint32_t relocation_count = 0;
    std::vector<ArchiveNode> roots;
    std::vector<ArchiveNode> references;
    std::string string_tail;
};

// The archive file: 32-byte header (file size, data block size, relocation, root and reference
// counts), data block, relocation table (entries 0, 4, 8...), node table, string table.
Bytes build_archive(const ArchiveLayout& layout);

SharedBytes share(Bytes bytes);

// Collects soft-failure lines.
struct MessageLog {
    std::vector<std::string> lines;
    MessageSink sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

struct TestSubaction {
    std::string name;
    Bytes script;
};

// A fighter archive whose data block holds, in this order: the fighter header, the common
// attribute block, the special attribute block, the subaction table, the names, the scripts and
// the article blocks. The nodes are a decoy "PlyTest_Share_joint" at 0x40, then "ftDataTest" at 0.
struct FighterParts {
    Bytes attributes = Bytes(16, 0xA0);
    Bytes special = Bytes(16, 0x5B);
    std::vector<TestSubaction> subactions;
    std::vector<Bytes> articles;
};

inline constexpr std::uint32_t kTestAttributesOffset = 0x20;

struct FighterArchive {
    Bytes file;
    std::uint32_t subaction_table;              // data-block offset
    std::vector<std::uint32_t> script_offsets;  // data-block offset of each subaction's script
    std::vector<ArticleBlock> articles;
};

FighterArchive build_fighter_archive(const FighterParts& parts);

}  // namespace pebble::test
