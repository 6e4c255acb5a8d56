/*
 * Changes lists of decoded colours in place, in the way the state's method selects.
 * randomize_colors picks the transform, applies it, and only then may redraw the offsets, so new
 * offsets affect the next call and not the current list. State and generator are shared by
 * reference, so the number and order of calls decide later results.
 */
#include "colors/color_transforms.hpp"

#include <algorithm>
#include <utility>

namespace pebble {
namespace {

constexpr std::int64_t kChannelMax = 255;
constexpr std::int64_t kWildOffset = 128;  // new offsets when the fun value is at its top
constexpr std::int64_t kMildOffset = 10;   // new offsets when the chance succeeds
constexpr std::int64_t kTopFunValue = 100;

// The non-negative remainder of `value` by 255.
std::int64_t wrap(std::int64_t value) { return ((value % kChannelMax) + kChannelMax) % kChannelMax; }

}  // namespace

void draw_offsets(ColorContext context, std::int64_t range) {
    for (std::int64_t& offset : context.state.offsets) offset = context.random.integer_inclusive(-range, range);
}

void swap_colors(std::span<RGBA> colors, ColorContext context) {
    // Drawn even when method 0 ignores it, so the draw count here is the same for each method.
    const std::int64_t drawn = context.random.integer_inclusive(0, 3);
    const std::int64_t select = context.state.method == 0 ? context.state.swap : drawn;
    for (RGBA& color : colors) {
        switch (select) {
            // Rotates the channels: (10, 20, 30) becomes (20, 30, 10). The right side is built in
            // full before it is assigned, so no channel is read after being overwritten.
            case 0: color = {color.green, color.blue, color.red, color.alpha}; break;
            case 1: std::swap(color.red, color.blue); break;
            case 2: std::swap(color.green, color.blue); break;
            case 3: std::swap(color.red, color.green); break;
            default: break;
        }
    }
}

void invert_colors(std::span<RGBA> colors) {
    for (RGBA& color : colors) {
        color.red = kChannelMax - color.red;
        color.green = kChannelMax - color.green;
        color.blue = kChannelMax - color.blue;
    }
}

void adjust_colors(std::span<RGBA> colors, ColorContext context) {
    const auto& [red, green, blue] = context.state.offsets;
    switch (context.state.method) {
        case 1:
            for (RGBA& color : colors) {
                // The remainder is by 255, so results run from 0 to 254: 250 + 10 gives 5, 3 - 10
                // gives 248, and 255 with offset 0 becomes 0.
                color.red = wrap(color.red + red);
                color.green = wrap(color.green + green);
                color.blue = wrap(color.blue + blue);
            }
            break;
        case 0:
            swap_colors(colors, context);
            if (context.state.invert) invert_colors(colors);
            for (RGBA& color : colors) {
                // Offsets go on after the swap and inversion, so they apply to the channels' new
                // places. 250 + 10 stops at 255.
                color.red = std::clamp<std::int64_t>(color.red + red, 0, kChannelMax);
                color.green = std::clamp<std::int64_t>(color.green + green, 0, kChannelMax);
                color.blue = std::clamp<std::int64_t>(color.blue + blue, 0, kChannelMax);
            }
            break;
        default: break;
    }
}

void randomize_colors(std::span<RGBA> colors, ColorContext context) {
    const std::int64_t method = context.state.method;
    if (method == 0 || method == 1) adjust_colors(colors, context);
    if (method == 2) swap_colors(colors, context);
    if (context.state.wildness == kTopFunValue && method != 0) {
        draw_offsets(context, kWildOffset);
    } else if (context.random.percent_chance(static_cast<double>(context.state.wildness) / 8.0) && method != 0) {
        draw_offsets(context, kMildOffset);
    }
}

}  // namespace pebble
