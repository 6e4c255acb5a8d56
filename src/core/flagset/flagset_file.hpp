#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace pebble {

// A flagset text is a line or two; an image given here by mistake is refused by its size.
inline constexpr std::uint64_t kMaxFlagsetFileSize = 1 << 20;

// The flagset text held in `path` (an Error naming the file when it cannot be read or is too large).
std::string read_flagset_file(const std::filesystem::path& path);

}  // namespace pebble
