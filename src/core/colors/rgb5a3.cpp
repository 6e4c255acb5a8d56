/*
 * Converts between RGBA and 16-bit texels that have an opaque and a translucent form.
 */
#include "colors/rgb5a3.hpp"

namespace pebble {

RGBA decode_rgb5a3(std::uint16_t texel) {
    if (texel & 0x8000) return {8 * (texel >> 10 & 0x1F), 8 * (texel >> 5 & 0x1F), 8 * (texel & 0x1F), 255};
    // Alpha 0..7 becomes 0..224 and never 255, so a decoded translucent texel keeps its form when
    // encoded with its alpha unchanged.
    return {17 * (texel >> 8 & 0xF), 17 * (texel >> 4 & 0xF), 17 * (texel & 0xF), 32 * (texel >> 12 & 0x7)};
}

std::uint16_t encode_rgb5a3(const RGBA& color) {
    if (color.alpha == 255) {
        return static_cast<std::uint16_t>(0x8000 | (color.red / 8 & 0x1F) << 10 | (color.green / 8 & 0x1F) << 5 |
                                          (color.blue / 8 & 0x1F));
    }
    return static_cast<std::uint16_t>((color.alpha / 32 & 0x7) << 12 | (color.red / 17 & 0xF) << 8 |
                                      (color.green / 17 & 0xF) << 4 | (color.blue / 17 & 0xF));
}

}  // namespace pebble
