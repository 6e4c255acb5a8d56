#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace pebble {

// Writes 8-bit RGBA pixels, row by row from the top, as a PNG file. Error when the file cannot be
// written or the pixel count is not width x height x 4 bytes.
void write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
               std::span<const std::uint8_t> rgba);

}  // namespace pebble
