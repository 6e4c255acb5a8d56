#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pebble {

// Hitbox element names by element number.
inline constexpr std::string_view ELEMENTS[] = {
    "Normal",   "Fire", "Electric", "Slash",   "Coin", "Ice",          "Sleep",  "Hibernate", "??????",
    "Grounded", "Cape", "Special",  "Disable", "Dark", "Screw Attack", "Flower", "None",
};

// The name of an element number; the 5-bit field also holds 17 to 31, shown as "Unknown 17" etc.
std::string element_name(std::uint64_t element);

}  // namespace pebble
