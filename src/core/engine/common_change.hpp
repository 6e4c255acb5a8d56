#pragma once

#include "archive/pl_common.hpp"
#include "engine/command.hpp"
#include "util/random.hpp"

namespace pebble {

// A command on a common constant: no special instructions apply.
void common_change(const Command& command, PlCo& common, Random& random);

}  // namespace pebble
