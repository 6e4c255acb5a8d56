/*
 * Converts 5/6/5 texels to RGBA and back by multiplying and dividing, so full white decodes to
 * (248, 252, 248).
 */
#include "colors/rgb565.hpp"

namespace pebble {

RGBA decode_rgb565(std::uint16_t texel) {
    return {8 * (texel >> 11 & 0x1F), 4 * (texel >> 5 & 0x3F), 8 * (texel & 0x1F), 255};
}

std::uint16_t encode_rgb565(const RGBA& color) {
    return static_cast<std::uint16_t>((color.red / 8 & 0x1F) << 11 | (color.green / 4 & 0x3F) << 5 |
                                      (color.blue / 8 & 0x1F));
}

}  // namespace pebble
