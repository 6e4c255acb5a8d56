#pragma once

#include <cstdint>

#include "colors/rgba.hpp"

namespace pebble {

// The 16-bit colour of a Matrix entry: bit 15 is all-or-nothing alpha, then 5/5/5 colour.
RGBA decode_vertex_color(std::uint16_t value);
std::uint16_t encode_vertex_color(const RGBA& color);

}  // namespace pebble
