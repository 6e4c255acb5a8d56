#pragma once

#include <cstdint>

#include "colors/color_transforms.hpp"
#include "colors/file_color_data.hpp"
#include "colors/texture_format.hpp"

namespace pebble {

// Recolours the `size` bytes at `offset` of the targets' file, written back at once: one
// randomize_colors call for all texels of an RGB565, RGB5A3 or RGBA8 texture, one per CMPR block.
// Error when the bytes do not lie inside the file.
void randomize_texture_color(FileColorData& targets, std::uint32_t offset, std::uint32_t size, TextureFormat format,
                             ColorContext context);

}  // namespace pebble
