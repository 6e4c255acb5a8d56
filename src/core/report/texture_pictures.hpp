#pragma once

#include <string>
#include <vector>

#include "colors/color_catalogue.hpp"
#include "disc/disc_image.hpp"
#include "util/bytes.hpp"

namespace pebble {

// How many textures of each colour group the spoiler page shows.
inline constexpr std::size_t kPicturesPerGroup = 4;

// One texture as PNG bytes, named by its group, file and offset.
struct TextureShot {
    std::string label;
    Bytes png;
};

// The first few textures of each colour group that hold a whole tile, as the disc's files hold
// them now: taken before and after the colour step, they show what it did.
std::vector<TextureShot> texture_shots(const ColorCatalogue& catalogue, DiscImage& disc);

}  // namespace pebble
