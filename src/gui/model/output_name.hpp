#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pebble::gui {

inline constexpr std::string_view kOutputSuffix = " - Pebblestorm v" PEBBLE_VERSION ".iso";

// Why the seed cannot be part of a file name on any of the systems players share seeds on
// (a path separator, a character Windows refuses, a control character), or nothing when it can.
std::optional<std::string> seed_file_name_problem(std::string_view seed);

// Why the seed makes a file the run writes in `output_folder` (the image, and its log and
// spoiler page when asked for) too long a name for that folder, with the longest seed it takes,
// or nothing when the names fit.
std::optional<std::string> seed_length_problem(const std::string& output_folder, const std::string& seed, bool log,
                                               bool report);

// The image a run writes: the output folder, "/", the seed and the suffix.
std::string output_image_path(const std::string& output_folder, const std::string& seed);

}  // namespace pebble::gui
