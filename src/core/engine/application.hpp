#pragma once

#include <cstddef>
#include <functional>

#include "engine/command.hpp"
#include "engine/command_targets.hpp"

namespace pebble {

// What can be refused before anything changes: a row that needs a second key phrase or a number
// the command lacks, a common constant that does not exist, numbers no change can use
// (value_check.hpp), and rows whose targets this build does not have yet. Error without the
// command's name (callers add it).
void check_command(const Command& flag);

// Runs the commands in order. An Error quotes the failing command. `after_each`, when given, is
// told how many commands are done after each one; it may throw to stop the run.
void apply_commands(const CommandList& flagset, CommandTargets& targets,
                    const std::function<void(std::size_t done)>& after_each = {});

}  // namespace pebble
