#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pebble::gui {

inline constexpr std::string_view kOutputSuffix = " - Pebblestorm v1.0.iso";

// Why the seed cannot be part of a file name on any of the systems players share seeds on
// (a path separator, a character Windows refuses, a control character), or nothing when it can.
std::optional<std::string> seed_file_name_problem(std::string_view seed);

// The image a run writes: the output folder, "/", the seed and the suffix.
std::string output_image_path(const std::string& output_folder, const std::string& seed);

}  // namespace pebble::gui
