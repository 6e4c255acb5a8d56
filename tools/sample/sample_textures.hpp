#pragma once

#include <cstdint>
#include <span>

#include "colors/texture_format.hpp"

namespace pebble::sample {

// Fills a texture's bytes with a picture a person can read once decoded with the GameCube tile
// layout: gradients, a checker and a disc with translucent texels where the format has alpha.
// CMPR blocks come in both orders of colour 0 and colour 1. `shade` varies the picture.
void write_sample_texture(std::span<std::uint8_t> bytes, TextureFormat format, std::uint32_t shade);

}  // namespace pebble::sample
