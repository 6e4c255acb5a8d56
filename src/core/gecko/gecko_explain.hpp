#pragma once

#include <string>
#include <string_view>

#include "gecko/gecko_layout.hpp"

namespace pebble {

// What the Gecko code of command `name` will write, as indented lines for the command
// explanation: the room it reserves and each write line, hook and inserted block with its
// addresses and bytes. The code is laid out in `layout`, which the codes of one command string
// share in order, as in a run; whatever the run would refuse is an Error.
std::string explain_gecko_code(std::string_view hex_text, const std::string& name, GeckoLayout& layout);

}  // namespace pebble
