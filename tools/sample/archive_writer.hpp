#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "util/bytes.hpp"

namespace pebble::sample {

// Appends `value` as four big-endian bytes.
void append_be32(Bytes& bytes, std::uint32_t value);

// A data block under construction. Ranges whose offsets are fixed in advance are claimed
// first; everything else is placed first-fit around them, so no two pieces ever overlap
// unless two claims do on purpose.
class DataBlockBuilder {
public:
    // Marks [offset, offset + size) as used; claims may overlap one another.
    void claim(std::uint32_t offset, std::uint32_t size);
    // The lowest 4-aligned offset where `size` bytes overlap nothing used yet; now used.
    std::uint32_t place(std::uint32_t size);
    // place() and write() in one.
    std::uint32_t place_bytes(std::span<const std::uint8_t> bytes);

    // Writes inside a claimed or placed range; the block grows as needed.
    void write(std::uint32_t offset, std::span<const std::uint8_t> bytes);
    void write_be32(std::uint32_t offset, std::uint32_t value);

    // The block up to the end of the highest used range; unused gaps stay zero.
    Bytes finish() const;

private:
    struct Range {
        std::uint32_t begin;
        std::uint32_t end;
    };

    void insert(Range range);

    std::vector<Range> used_;  // sorted by begin
    Bytes bytes_;
};

struct ArchiveNode {
    std::string name;
    std::uint32_t data_offset;
};

// A whole archive: 32-byte header, the data block, the relocation table (data-block offsets of
// pointer words), the root and reference node tables and the string table of their names.
Bytes assemble_archive(std::span<const std::uint8_t> data_block, std::span<const std::uint32_t> relocations,
                       std::span<const ArchiveNode> roots, std::span<const ArchiveNode> references);

}  // namespace pebble::sample
