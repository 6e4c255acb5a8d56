#pragma once

#include <string>

#include "flagset/flagset_commands.hpp"

namespace pebble {

// Every flag of the four catalogues, in row order under its tab's name: the flag's name, its
// flagset item (`/random_sounds/`), its commands and its description, for people who write a
// flagset by hand.
std::string list_flags(const FlagCatalogues& catalogues);

}  // namespace pebble
