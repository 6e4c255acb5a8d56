#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pebble::preview {

// Pictures of recoloured textures, for a person to look at: for the largest CMPR, RGB5A3 and
// RGBA8 texture of the colour catalogue, the texture as the colour step found it and as the output
// image holds it, side by side as two PNG files in `folder`. Runs in a working folder: the
// catalogue and the kit files are read from there. Gives the files written.
std::vector<std::filesystem::path> write_texture_previews(const std::filesystem::path& source,
                                                          const std::filesystem::path& output,
                                                          const std::filesystem::path& folder);

}  // namespace pebble::preview
