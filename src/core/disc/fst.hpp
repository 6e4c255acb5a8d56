#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "disc/melee_file.hpp"
#include "util/bytes.hpp"

namespace pebble {

// The disc's file table: its bytes and its file entries in data-offset order.
class FST {
public:
    // This game's table has 1,212 entries, so its string table always starts here; the entry
    // count in the root entry is not consulted.
    static constexpr std::uint32_t kStringTableOffset = 14544;

    explicit FST(Bytes table);

    Bytes fst_data;
    // Files only (directories are skipped), by ascending data offset; equal offsets keep table
    // order. The order never changes: a replacement moves every later file by the same amount.
    std::vector<MeleeFile> entries;

    // The first file, in data-offset order, whose name contains `name` (bytes, case-sensitive).
    MeleeFile* find_file(std::string_view name);

    // Copies every entry's current 12 bytes back into fst_data.
    void write_file_entries();
};

}  // namespace pebble
