/*
 * Parses one file table entry and keeps its raw bytes as the only store of the file's current
 * offset and size, which the accessors decode and encode on each call. The name is copied out, so
 * it does not depend on the table's memory afterwards.
 */
#include "disc/melee_file.hpp"

#include <algorithm>

#include "util/error.hpp"

namespace pebble {
namespace {

constexpr std::size_t kNameOffsetField = 0;  // 24 bits after the kind byte
constexpr std::size_t kDataOffsetField = 4;
constexpr std::size_t kDataSizeField = 8;

}  // namespace

MeleeFile::MeleeFile(std::span<const std::uint8_t> fst_data, std::uint32_t entry_offset,
                     std::uint32_t string_table_offset)
    : fst_offset(entry_offset) {
    const auto entry = slice(fst_data, entry_offset, kEntrySize, "file table entry");
    entry_data.assign(entry.begin(), entry.end());
    // The mask drops the kind byte. Adding in 64 bits keeps a large sum from wrapping round to a
    // small position that would pass the check below.
    const std::uint64_t name_at =
        std::uint64_t{string_table_offset} + (read_be32(entry_data, kNameOffsetField) & 0xFFFFFFu);
    if (name_at >= fst_data.size()) {
        throw Error("file table entry at " + hex(entry_offset) + " has its name at " + hex(name_at) +
                    ", outside the table (" + hex(fst_data.size()) + " bytes)");
    }
    const auto begin = fst_data.begin() + static_cast<std::ptrdiff_t>(name_at);
    const auto end = std::find(begin, fst_data.end(), std::uint8_t{0});
    if (end == fst_data.end()) {
        throw Error("file table entry at " + hex(entry_offset) + " has a name that runs past the end of the table");
    }
    name.assign(begin, end);
    // Has to follow the filling of entry_data, which both accessors read; later set_offset and
    // set_size calls leave these two copies alone.
    source_offset = offset();
    source_size = size();
}

std::uint32_t MeleeFile::offset() const { return read_be32(entry_data, kDataOffsetField); }
void MeleeFile::set_offset(std::uint32_t value) { write_be32(entry_data, kDataOffsetField, value); }
std::uint32_t MeleeFile::size() const { return read_be32(entry_data, kDataSizeField); }
void MeleeFile::set_size(std::uint32_t value) { write_be32(entry_data, kDataSizeField, value); }

}  // namespace pebble
