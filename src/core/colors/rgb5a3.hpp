#pragma once

#include <cstdint>

#include "colors/rgba.hpp"

namespace pebble {

// Bit 15 set: opaque 5/5/5 colour. Bit 15 clear: 3 bits of alpha and 4/4/4 colour. The encoder
// picks the opaque form exactly when alpha is 255.
RGBA decode_rgb5a3(std::uint16_t texel);
std::uint16_t encode_rgb5a3(const RGBA& color);

}  // namespace pebble
