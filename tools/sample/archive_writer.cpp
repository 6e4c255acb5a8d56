/*
 * Lays out a data block piece by piece and wraps it in the tables of an archive, with all numbers
 * big-endian. DataBlockBuilder keeps two things apart: the list of used ranges, which decides
 * where a piece may go, and the bytes, which the write methods fill in. A caller claims its fixed
 * ranges, places the rest, writes the contents, then passes the result of finish() to
 * assemble_archive().
 */
#include "archive_writer.hpp"

#include <algorithm>

#include "archive/dat_header.hpp"
#include "util/error.hpp"

namespace pebble::sample {
namespace {

using namespace dat_header;

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
constexpr std::uint32_t align4(std::uint32_t value) { return (value + 3) & ~3u; }

}  // namespace

void append_be32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void DataBlockBuilder::claim(std::uint32_t offset, std::uint32_t size) { insert({offset, offset + size}); }

std::uint32_t DataBlockBuilder::place(std::uint32_t size) {
    std::uint32_t candidate = 0;
    // Relies on used_ being sorted by begin. With [0, 6) and [12, 20) used, 4 bytes go to 8, but 8
    // bytes would reach 16 and so go to 20.
    for (const Range& range : used_) {
        if (candidate + size <= range.begin) break;
        // A claim can end before an earlier, longer one does; the maximum keeps the candidate from
        // moving back into it.
        candidate = std::max(candidate, align4(range.end));
    }
    insert({candidate, candidate + size});
    return candidate;
}

std::uint32_t DataBlockBuilder::place_bytes(std::span<const std::uint8_t> bytes) {
    const std::uint32_t offset = place(static_cast<std::uint32_t>(bytes.size()));
    write(offset, bytes);
    return offset;
}

void DataBlockBuilder::write(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
    if (bytes_.size() < offset + bytes.size()) bytes_.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + offset);
}

void DataBlockBuilder::write_be32(std::uint32_t offset, std::uint32_t value) {
    Bytes word;
    append_be32(word, value);
    write(offset, word);
}

Bytes DataBlockBuilder::finish() const {
    std::uint32_t end = 0;
    // With overlapping claims the last range need not end highest, so all ends are compared.
    for (const Range& range : used_) end = std::max(end, range.end);
    if (bytes_.size() > end) throw Error("sample data block written past its used ranges");
    Bytes block = bytes_;
    block.resize(end);
    return block;
}

void DataBlockBuilder::insert(Range range) {
    const auto position = std::upper_bound(used_.begin(), used_.end(), range.begin,
                                           [](std::uint32_t begin, const Range& r) { return begin < r.begin; });
    used_.insert(position, range);
}

Bytes assemble_archive(std::span<const std::uint8_t> data_block, std::span<const std::uint32_t> relocations,
                       std::span<const ArchiveNode> roots, std::span<const ArchiveNode> references) {
    Bytes archive;
    archive.reserve(kSize + data_block.size());
    archive.resize(kSize);
    archive.insert(archive.end(), data_block.begin(), data_block.end());
    for (std::uint32_t relocation : relocations) append_be32(archive, relocation);

    Bytes strings;
    auto append_nodes = [&](std::span<const ArchiveNode> nodes) {
        for (const ArchiveNode& node : nodes) {
            append_be32(archive, node.data_offset);
            // Taken before the name is added, so it is where the name starts in the string table:
            // after "ab" and its zero, the next name starts at 3.
            append_be32(archive, static_cast<std::uint32_t>(strings.size()));
            strings.insert(strings.end(), node.name.begin(), node.name.end());
            strings.push_back(0);
        }
    };
    append_nodes(roots);
    append_nodes(references);
    archive.insert(archive.end(), strings.begin(), strings.end());

    // The header is filled in last because the file size is known only once the strings are in.
    write_be32(archive, kFileSizeWord, static_cast<std::uint32_t>(archive.size()));
    write_be32(archive, kDataBlockSizeWord, static_cast<std::uint32_t>(data_block.size()));
    write_be32(archive, kRelocationCountWord, static_cast<std::uint32_t>(relocations.size()));
    write_be32(archive, kRootCountWord, static_cast<std::uint32_t>(roots.size()));
    write_be32(archive, kReferenceCountWord, static_cast<std::uint32_t>(references.size()));
    return archive;
}

}  // namespace pebble::sample
