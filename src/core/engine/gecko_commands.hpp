#pragma once

#include <cstdint>

#include "engine/command.hpp"

namespace pebble {

// Lays out every Gecko command of `flagset` against an executable of `executable_size` bytes; the
// Error quotes the command it refuses.
void check_gecko_commands(const CommandList& list, std::uint64_t executable_size);

}  // namespace pebble
