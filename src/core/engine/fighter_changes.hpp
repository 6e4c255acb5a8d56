#pragma once

#include "engine/command.hpp"
#include "engine/command_reach.hpp"

namespace pebble {

class Fighter;
struct CommandTargets;

// The command on one fighter: projectile hitboxes, then each subaction's hitboxes and throws,
// then attributes, each when its tags hold all of the command's tags. Returns what it selected.
CommandReach apply_changes(Fighter& fighter, const Command& parsed, CommandTargets& targets);
// The same on every fighter, in list order, taking the selected records from `selections`.
CommandReach apply_changes_to_every_fighter(const Command& parsed, CommandTargets& targets, SelectionCache& selections);

}  // namespace pebble
