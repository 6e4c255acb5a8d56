#pragma once

#include <cstdint>

namespace pebble {

// A Gecko code's address field is a RAM offset (from 0x80000000); the executable's bytes are
// addressed by offsets from the start of its region in the image. The two tables below relate
// them for this game's executable, section by section.

// The executable offset of a RAM offset. Negative for RAM below the executable's first section.
std::int64_t to_dol_offset(std::uint32_t ram_offset);
// The RAM offset of an executable offset. Only meant for offsets in the free-space table.
std::uint32_t to_ram_offset(std::uint32_t dol_offset);

}  // namespace pebble
