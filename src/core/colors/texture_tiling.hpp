#pragma once

#include <cstdint>

#include "colors/texture_format.hpp"

namespace pebble {

// How a texture's bytes map to pixels, for pictures of textures: the GameCube stores pixels in
// tiles, tiles row by row. A CMPR tile is 8 x 8 pixels as four 4 x 4 blocks (top left, top right,
// bottom left, bottom right); RGB565 and RGB5A3 tiles are 4 x 4 texels of 2 bytes; RGBA8 tiles
// are 4 x 4 pixels of 64 bytes (see rgba8_tiles.hpp).
struct TextureTiling {
    std::uint32_t tile_pixels;  // width and height of one tile
    std::uint32_t tile_bytes;
};

constexpr TextureTiling texture_tiling(TextureFormat format) {
    switch (format) {
        case TextureFormat::cmpr: return {8, 32};
        case TextureFormat::rgba8: return {4, 64};
        case TextureFormat::rgb565:
        case TextureFormat::rgb5a3: return {4, 32};
    }
    return {4, 32};
}

// A catalogue gives only a texture's size, so pictures assume a square-ish shape: the largest
// power of two of tiles per row whose square does not pass the tile count (at least 1).
constexpr std::uint32_t texture_tile_columns(TextureFormat format, std::uint32_t size) {
    const std::uint32_t tiles = size / texture_tiling(format).tile_bytes;
    std::uint32_t columns = 1;
    while (std::uint64_t{columns} * 2 * columns * 2 <= tiles) columns *= 2;
    return columns;
}

}  // namespace pebble
