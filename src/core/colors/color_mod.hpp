#pragma once

#include <string_view>

#include "colors/color_catalogue.hpp"
#include "colors/color_transforms.hpp"
#include "disc/disc_image.hpp"

namespace pebble {

// Seeds the generator again from `seed`, then recolours the catalogue's groups in order: the
// group's start draws, its textures, its select texture, its records and randomize_all. Every
// change goes into the disc files' own buffers. The catalogue is expected to have passed
// check_color_catalogue; a target outside its file still ends in an Error, never a stray write.
void color_mod(std::string_view seed, const ColorCatalogue& catalogue, DiscImage& disc, ColorContext context);

// One group's start draws, in order.
void make_start_draws(const ColorGroup& group, ColorContext context);

}  // namespace pebble
