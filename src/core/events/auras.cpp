/*
 * Turns a stored aura value into its display name by looking it up in kAuras.
 */
#include "events/auras.hpp"

namespace pebble {

std::string_view aura_name(std::uint64_t value) {
    // The range test guards the index: 508 / 4 = 127 is the last entry, and 512 / 4 = 128 is
    // already outside. A value such as 6 fails the remainder test instead of being rounded down to
    // the entry for 4.
    if (value % 4 != 0 || value / 4 >= std::size(kAuras)) return "Unknown";
    return kAuras[value / 4];
}

}  // namespace pebble
