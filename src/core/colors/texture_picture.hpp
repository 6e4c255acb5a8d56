#pragma once

#include <cstdint>
#include <span>

#include "colors/texture_format.hpp"
#include "util/bytes.hpp"

namespace pebble {

// A texture decoded for people to look at: 8-bit RGBA rows from the top. Only whole tiles are
// shown; the shape is the one texture_tile_columns assumes.
struct TexturePicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes rgba;
};

// Error when the bytes do not hold one whole tile.
TexturePicture decode_texture_picture(std::span<const std::uint8_t> bytes, TextureFormat format);

}  // namespace pebble
