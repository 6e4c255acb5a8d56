#pragma once

#include "colors/color_catalogue.hpp"
#include "colors/color_transforms.hpp"
#include "disc/disc_image.hpp"

namespace pebble {

// Recolours the catalogue's groups in order, drawing from the context's generator: the
// group's start draws, its textures, its select texture, its records and randomize_all. Every
// change goes into the disc files' own buffers. The catalogue is expected to have passed
// check_color_catalogue; a target outside its file still ends in an Error, never a stray write.
void color_mod(const ColorCatalogue& catalogue, DiscImage& disc, ColorContext context);

// One group's start draws, in order.
void make_start_draws(const ColorGroup& group, ColorContext context);

}  // namespace pebble
