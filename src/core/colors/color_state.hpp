#pragma once

#include <array>
#include <cstdint>

namespace pebble {

// The colour randomizer's state, which each colour group redraws in part before it recolours.
struct ColorState {
    // The recolouring: 0 swaps, may invert and adds the offsets clamped; 1 adds them wrapping; 2 swaps.
    std::int64_t method = 0;
    std::array<std::int64_t, 3> offsets{0, 0, 0};  // added to red, green, blue
    std::int64_t swap = 0;                         // which two channels trade places (0: none)
    bool invert = false;                           // the colours are inverted as well
    std::int64_t wildness = 0;                     // 0 to 100, drawn once a run: the chance of new offsets
};

}  // namespace pebble
