#pragma once

#include <string_view>

#include "util/version.hpp"

// The program's name with its version, as every title shows it. A literal, so that the titles
// below (and the command line's help) are put together when the program is compiled.
#define PEBBLE_NAME_AND_VERSION "Pebblestorm v" PEBBLE_VERSION

namespace pebble {

// The window's title bar, and the game title in the header of every image the program writes.
inline constexpr std::string_view kProgramTitle = PEBBLE_NAME_AND_VERSION " by Quenwick";
// What follows the seed in a banner's long title and in the name of an image written into a folder.
inline constexpr std::string_view kSeedSuffix = " - " PEBBLE_NAME_AND_VERSION;

}  // namespace pebble
