#pragma once

#include <vector>

#include "engine/command.hpp"
#include "engine/command_reach.hpp"
#include "util/random.hpp"

namespace pebble {

class Fighter;

// What an animation command's numbers must be before anything changes: at least one, and the
// multipliers must fit a single-precision float. Error without the command's name.
void check_animation_numbers(const Command& command);

// Marks the matching subactions (those without subroutine or goto events) for a new animation
// speed and sets their multiplier. Returns the subactions it marked.
CommandReach animation_change(const Command& command, std::vector<Fighter>& fighters, Random& random);

}  // namespace pebble
