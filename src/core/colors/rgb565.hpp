#pragma once

#include <cstdint>

#include "colors/rgba.hpp"

namespace pebble {

// 5 bits of red, 6 of green, 5 of blue; alpha is always 255.
RGBA decode_rgb565(std::uint16_t texel);
std::uint16_t encode_rgb565(const RGBA& color);

}  // namespace pebble
