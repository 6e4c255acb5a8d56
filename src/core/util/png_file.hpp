#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "util/bytes.hpp"

namespace pebble {

// 8-bit RGBA pixels, row by row from the top, as the bytes of a PNG file. Error when the pixel
// count is not width x height x 4 bytes.
Bytes encode_png(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba);

// Writes 8-bit RGBA pixels, row by row from the top, as a PNG file. Error when the file cannot be
// written or the pixel count is not width x height x 4 bytes.
void write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
               std::span<const std::uint8_t> rgba);

}  // namespace pebble
