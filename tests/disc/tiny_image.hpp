#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/bytes.hpp"

namespace pebble::test {

// A minimal GameCube image for disc tests: header, a 0x100-byte executable region, a file table
// of 1,212 entries with its string table, and the files at the offsets a test chooses. Every byte
// nothing else covers holds gap_byte(position), never zero, so a test can tell source bytes from
// zero fill.
inline constexpr std::uint32_t kTinyDolOffset = 0x500;
inline constexpr std::uint32_t kTinyFstOffset = 0x600;
inline constexpr std::uint32_t kTinyDolSize = kTinyFstOffset - kTinyDolOffset;
inline constexpr std::uint32_t kTinyEntryCount = 1212;

// One table entry. A file's size in the table is data.size(); a directory's entry carries the
// same fields (so it would look like a file to a reader that ignored its kind byte): its size
// field is the index of the entry behind its contents, which a sound table keeps after it.
struct TinyFile {
    std::string name;
    std::uint32_t offset = 0;
    Bytes data;
    bool directory = false;
};

std::uint8_t gap_byte(std::uint64_t position);

// `size` bytes counting up from `first` (wrapping), so each file's content is recognisable.
Bytes counting(std::size_t size, std::uint8_t first);

// The table: the root at entry 0, `entries` from entry 1 in the given order, the remaining entries
// empty directories with the empty name; the names from table byte 14,544, in entry order.
Bytes file_table(const std::vector<TinyFile>& entries);

// The whole image, `length` bytes long; the table sits at kTinyFstOffset and each file's data at
// its offset (files must lie inside `length`).
Bytes tiny_image(const std::vector<TinyFile>& entries, std::uint64_t length);

}  // namespace pebble::test
