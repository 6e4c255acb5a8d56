#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pebble::gui {

// A file a finished run wrote, as the result screen lists it.
struct WrittenFile {
    std::string what;  // "Image", "Log", "Spoiler page"
    std::filesystem::path path;
    std::uintmax_t size = 0;
};

// The image, then the log and the spoiler page when the run was asked for them, each with its
// size as it now stands; a file that is not there (removed meanwhile) is left out.
std::vector<WrittenFile> written_files(const std::filesystem::path& image, bool log, bool report);

}  // namespace pebble::gui
