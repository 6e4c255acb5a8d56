#pragma once

#include <optional>
#include <string>

namespace pebble::gui {

// Why the seed makes a file the run writes in `output_folder` (the image, and its log and
// spoiler page when asked for) too long a name for that folder, with the longest seed it takes,
// or nothing when the names fit.
std::optional<std::string> seed_length_problem(const std::string& output_folder, const std::string& seed, bool log,
                                               bool report);

}  // namespace pebble::gui
