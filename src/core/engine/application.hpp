#pragma once

#include <cstddef>
#include <functional>

#include "engine/command_targets.hpp"
#include "engine/command_vetting.hpp"

namespace pebble {

// Runs the commands in order; the vetting has checked them. An Error quotes the failing command.
// `after_each`, when given, is told how many commands are done after each one; it may throw to
// stop the run.
void apply_commands(const AcceptedCommands& accepted, CommandTargets& targets,
                    const std::function<void(std::size_t done)>& after_each = {});

}  // namespace pebble
