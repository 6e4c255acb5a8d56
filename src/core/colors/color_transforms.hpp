#pragma once

#include <span>

#include "colors/color_state.hpp"
#include "colors/rgba.hpp"
#include "util/random.hpp"

namespace pebble {

// What every colour transform reads and draws from: the run's colour state and its generator.
struct ColorContext {
    ColorState& state;
    Random& random;
};

inline constexpr std::int64_t kHighestMethod = 2;  // method draws are 0 to kHighestMethod

// offsets <- three integers from -range to range: red, then green, then blue.
void draw_offsets(ColorContext context, std::int64_t range);

// Every transform changes red, green and blue only; alpha is carried through.

// Always draws 0..3 first; method 0 then uses the state's swap select instead of the draw.
void swap_colors(std::span<RGBA> colors, ColorContext context);
void invert_colors(std::span<RGBA> colors);
// Method 1 wraps by 255, method 0 swaps, maybe inverts, then clamps; method 2 does nothing.
void adjust_colors(std::span<RGBA> colors, ColorContext context);
// The one entry point: transforms the list, then maybe draws new offsets for later calls. Makes
// its draws even for an empty list, because later draws depend on the count.
void randomize_colors(std::span<RGBA> colors, ColorContext context);

}  // namespace pebble
