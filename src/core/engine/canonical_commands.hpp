#pragma once

#include <string>

#include "engine/command.hpp"

namespace pebble {

// One command as the engine reads it, as one canonical text: how it was written (spacing,
// element names or numbers) leaves no trace.
std::string canonical_command(const Command& command);

// The commands as the engine reads them, in order, one canonical text (the seed hash takes it):
// how they were written, also through a command string or a flagset, leaves no trace.
std::string canonical_commands(const CommandList& list);

}  // namespace pebble
