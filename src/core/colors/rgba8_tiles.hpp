#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "colors/rgba.hpp"

namespace pebble {

// RGBA8 textures come in 64-byte tiles of 16 pixels: pixel k's alpha and red are bytes 2k and
// 2k + 1, its green and blue bytes 32 + 2k and 33 + 2k. A trailing partial tile is not read.
inline constexpr std::size_t kRgba8TileSize = 64;
inline constexpr std::size_t kRgba8TilePixels = 16;

std::vector<RGBA> decode_rgba8_tiles(std::span<const std::uint8_t> bytes);
// Writes `pixels` back over the whole tiles of `bytes`, in the order decode gave them.
void encode_rgba8_tiles(std::span<const RGBA> pixels, std::span<std::uint8_t> bytes);

}  // namespace pebble
