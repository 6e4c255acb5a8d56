#pragma once

#include <string>
#include <vector>

#include "flagset/flagset_text.hpp"

namespace pebble {

// The command string of a run: the Commands of the ticked rows in row order, each followed by a
// space, then the hitbox shuffle. The unbalanced shuffle is the two-word command, because the
// engine reads any third word holding "balanced" as the balanced one.
std::string build_command_string(const std::vector<std::string>& ticked_commands, const ShuffleSetting& shuffle);

}  // namespace pebble
