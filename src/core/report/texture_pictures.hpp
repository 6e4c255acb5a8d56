#pragma once

#include <string>
#include <vector>

#include "colors/color_catalogue.hpp"
#include "disc/disc_image.hpp"
#include "util/bytes.hpp"
#include "util/stop_check.hpp"

namespace pebble {

// How many textures of each colour group the spoiler page shows.
inline constexpr std::size_t kPicturesPerGroup = 4;

// One texture as PNG bytes, named by its group, file and offset.
struct TextureShot {
    std::string label;
    Bytes png;
};

// One texture's bytes as its file held them, named as its picture is.
struct TextureTexels {
    std::string label;
    TextureFormat format;
    Bytes bytes;
};

// The first few textures of each colour group that hold a whole tile, as the disc's files hold
// them now: taken before and after the colour step, they show what it did. Only copied here: the
// pictures are made from them later, beside the image's copy.
std::vector<TextureTexels> texture_texels(const ColorCatalogue& catalogue, DiscImage& disc);
// Their pictures, in the same order; `stop` is called before each.
std::vector<TextureShot> texture_shots(const std::vector<TextureTexels>& textures, const StopCheck& stop = {});

}  // namespace pebble
