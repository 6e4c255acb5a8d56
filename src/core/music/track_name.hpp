#pragma once

#include <string>
#include <string_view>

namespace pebble {

// A game track as a player reads it: its category, its place there and its game file
// ("battlefield track 1 (hyaku.hps)"; an intense partner adds ", intense"). The game has no
// table of titles, so none is made up; a file the music step does not visit is named as it is.
std::string track_name(std::string_view game_file);

}  // namespace pebble
