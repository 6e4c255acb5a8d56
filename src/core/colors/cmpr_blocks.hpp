#pragma once

#include <cstdint>
#include <span>

#include "colors/color_transforms.hpp"

namespace pebble {

// CMPR textures are 8-byte blocks: colour 0 and colour 1 as RGB565, then 2-bit indexes. Colour 0
// above colour 1 selects four colours, otherwise three and transparency, so the order is part of
// the picture.
inline constexpr std::size_t kCmprBlockSize = 8;

struct CmprColors {
    std::uint16_t c0;
    std::uint16_t c1;
};

// Moves c0 by whole channel steps (2048, 32, 1, carrying between channels as 16-bit numbers do)
// until the pair is back in the mode it had: c0 <= c1 when `three_colour`, else c0 >= c1. A
// four-colour pair that ends equal is parted by one: c1 down, or c0 up when c1 is 0, so the block
// never gains transparency.
CmprColors restore_cmpr_order(std::uint16_t c0, std::uint16_t c1, bool three_colour);

// Recolours every whole block of `bytes`, one randomize_colors call per block in order; index
// bytes and a trailing partial block stay as they are.
void randomize_cmpr_blocks(std::span<std::uint8_t> bytes, ColorContext context);

}  // namespace pebble
