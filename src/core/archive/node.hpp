#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "util/bitfield.hpp"

namespace pebble {

// One record of an archive's node table, as read: its two words kept raw, and its name
// looked up in the string table when the node was read.
struct Node {
    static constexpr std::size_t kSize = 8;

    std::array<std::uint8_t, 4> data_offset;    // data-block offset of the node's data
    std::array<std::uint8_t, 4> string_offset;  // offset of its name within the string table
    std::string name;

    std::uint32_t data_offset_value() const { return bits::to_word(data_offset); }
    std::uint32_t string_offset_value() const { return bits::to_word(string_offset); }
};

}  // namespace pebble
