#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/version.hpp"

namespace pebble {

// What follows the seed in the name of an image written into a chosen folder.
inline constexpr std::string_view kOutputSuffix = " - Pebblestorm v" PEBBLE_VERSION ".iso";

// Why the seed cannot be part of a file name on any of the systems players share seeds on
// (a path separator, a character Windows refuses, a control character), or nothing when it can.
std::optional<std::string> seed_file_name_problem(std::string_view seed);

// The image a run writes into a folder: the folder, the seed and the suffix.
std::filesystem::path output_image_path(const std::filesystem::path& folder, const std::string& seed);

// `output` itself, or for an existing folder the image named after the seed inside it. A seed
// that cannot be part of a file name is then an Error: it would name another place.
std::filesystem::path output_for_seed(const std::filesystem::path& output, const std::string& seed);

}  // namespace pebble
