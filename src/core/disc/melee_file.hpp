#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "disc/opened_file.hpp"
#include "util/bytes.hpp"

namespace pebble {

// One file entry of the disc's file table, with the file's data once something needs it.
class MeleeFile {
public:
    static constexpr std::size_t kEntrySize = 12;

    // Reads the entry at byte `fst_offset` of the table; refuses a name outside the table.
    MeleeFile(std::span<const std::uint8_t> fst_data, std::uint32_t fst_offset, std::uint32_t string_table_offset);

    Bytes entry_data;          // the entry's 12 bytes; offset and size change here
    std::uint32_t fst_offset;  // position of the entry in the table
    std::string name;
    // Where the file's original bytes lie in the source image, as the table said at opening.
    std::uint32_t source_offset;
    std::uint32_t source_size;
    // The file's data: null until something reads or replaces the file (the disc loads it then).
    SharedBytes file_data;
    // The file beside the program that replaced this one, while nothing has loaded its data:
    // the image streams it from there, so it never needs to be in memory.
    std::shared_ptr<const OpenedFile> replacement;

    bool is_directory() const { return entry_data[0] != 0; }
    std::uint32_t offset() const;
    void set_offset(std::uint32_t value);
    std::uint32_t size() const;
    void set_size(std::uint32_t value);
};

}  // namespace pebble
