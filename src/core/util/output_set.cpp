/*
 * Derives a companion file's path purely from the image path's text, without looking at the disk.
 */
#include "util/output_set.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace pebble {

std::filesystem::path companion_path(const std::filesystem::path& image, std::string_view ending) {
    std::string text = image.string();
    constexpr std::string_view kImageEnding = ".iso";
    // The size check comes first, so stepping back four characters stays inside the text.
    // "disc.ISO" gives "disc.lock"; "disc.img" gives "disc.img.lock".
    const bool ends_in_iso =
        text.size() >= kImageEnding.size() &&
        std::equal(kImageEnding.begin(), kImageEnding.end(), text.end() - kImageEnding.size(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    if (ends_in_iso) text.resize(text.size() - kImageEnding.size());
    return text + std::string(ending);
}

}  // namespace pebble
