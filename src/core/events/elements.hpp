#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pebble {

// A hitbox element, by its number (its place in kElements). Commands may write an element by its
// name instead of its number, except the three that commands only reach by number.
struct Element {
    std::string_view name;
    bool written_in_commands;
};
inline constexpr Element kElements[] = {
    {"Normal", true}, {"Fire", true},     {"Electric", true},  {"Slash", true},   {"Coin", true},
    {"Ice", true},    {"Sleep", true},    {"Hibernate", true}, {"??????", false}, {"Grounded", true},
    {"Cape", true},   {"Special", false}, {"Disable", true},   {"Dark", true},    {"Screw Attack", true},
    {"Flower", true}, {"None", false},
};

// The name of an element number; the 5-bit field also holds 17 to 31, shown as "Unknown 17" etc.
std::string element_name(std::uint64_t element);

}  // namespace pebble
