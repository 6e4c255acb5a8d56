#pragma once

#include <array>
#include <cstdint>

namespace pebble {

// The colour randomizer's state, which each colour group redraws in part before it recolours.
struct ColorState {
    std::int64_t global_method_select = 0;
    std::array<std::int64_t, 3> global_adjust{0, 0, 0};  // red, green, blue
    std::int64_t global_swap_select = 0;
    bool global_invert = false;
    std::int64_t global_fun_value = 0;
};

}  // namespace pebble
