/*
 * Converts between 16-bit vertex colours and RGBA; decoding gives alpha 0 or 255, while encoding
 * sets bit 15 for any alpha above 0.
 */
#include "colors/vertex_color.hpp"

namespace pebble {

RGBA decode_vertex_color(std::uint16_t value) {
    return {8 * (value >> 10 & 0x1F), 8 * (value >> 5 & 0x1F), 8 * (value & 0x1F), (value & 0x8000) ? 255 : 0};
}

std::uint16_t encode_vertex_color(const RGBA& color) {
    return static_cast<std::uint16_t>((color.alpha > 0 ? 0x8000 : 0) | (color.red / 8 & 0x1F) << 10 |
                                      (color.green / 8 & 0x1F) << 5 | (color.blue / 8 & 0x1F));
}

}  // namespace pebble
