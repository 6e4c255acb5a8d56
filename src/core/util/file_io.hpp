#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string_view>

#include "util/bytes.hpp"

namespace pebble {

// Whole-file access for the small files beside the program. Failures name the path and the reason.
// Only a regular file is read: a folder, a FIFO or a device is refused by its status before it is
// opened (a FIFO would block the open, a device could be endless). A file larger than `max_size`
// is refused by its size before a byte is read.
Bytes read_whole_file(const std::filesystem::path& path,
                      std::uint64_t max_size = std::numeric_limits<std::uint64_t>::max());
void write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// What a file of this mode is, for messages: "a folder", "a FIFO", "a device", "a socket",
// "a symbolic link" or "a regular file".
std::string_view kind_of(mode_t mode);

}  // namespace pebble
