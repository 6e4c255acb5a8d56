#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fighters/fighter_header.hpp"
#include "util/bytes.hpp"

namespace pebble {

// One named 4-byte value of a fighter archive (a speed, a frame count...). It owns a copy of
// its bytes; nothing reaches the archive until the fighter is written back.
class Attribute {
public:
    static constexpr std::size_t kSize = 4;

    // Copies bytes offset..offset+3 of `block`; Error when they do not lie inside it. Tags:
    // "attribute", the block kind, then the name lower-cased without spaces.
    Attribute(std::span<const std::uint8_t> block, std::uint32_t offset, std::string name, unsigned special);

    // An integer attribute reads as an unsigned 32-bit number, any other as a single-precision
    // real widened to double.
    double value() const;
    // Stores `value` in the attribute's encoding. Error when the four bytes cannot hold it: for an
    // integer attribute anything but a whole number from 0 to 2^32 - 1; for a real one a finite
    // number outside single precision's range, or a NaN or infinity.
    void set_value(double value);

    Bytes data;
    std::string name;
    std::uint32_t offset;
    unsigned special;
    bool integer = false;
    bool whole_number = false;  // a whole count stored as a real; informational only
    std::vector<std::string> tags;
};

// "Dash & Run Acceleration A" -> "dash&runaccelerationa": lower case, spaces removed, every
// other character kept. Names become tags this way.
std::string compact_tag(std::string_view name);

}  // namespace pebble
