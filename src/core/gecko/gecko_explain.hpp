#pragma once

#include <string>
#include <string_view>

#include "gecko/free_space.hpp"

namespace pebble {

// What a Gecko code will write, as indented lines for the command explanation: the room it
// reserves (from `free_space`, which the codes of one command string share in order, as in a run)
// and each write line, hook and inserted block with its addresses and bytes. Malformed codes are
// an Error.
std::string explain_gecko_code(std::string_view hex_text, FreeSpace& free_space);

}  // namespace pebble
