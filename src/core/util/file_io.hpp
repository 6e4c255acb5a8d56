#pragma once

#include <filesystem>

#include "util/bytes.hpp"

namespace pebble {

// Whole-file access for the small files beside the program. Failures name the path and the reason.
Bytes read_whole_file(const std::filesystem::path& path);
void write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace pebble
