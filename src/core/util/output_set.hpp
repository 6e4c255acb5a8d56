#pragma once

#include <filesystem>
#include <string_view>

namespace pebble {

// A file that belongs to an output image (its log, page, lock): the image's path with a final
// ".iso" (ASCII case-insensitive) replaced by `ending`, else with `ending` appended. Images whose
// names differ only by that ".iso" have the same companions, and so share one lock.
std::filesystem::path companion_path(const std::filesystem::path& image, std::string_view ending);

}  // namespace pebble
