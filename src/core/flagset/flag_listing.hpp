#pragma once

#include <filesystem>
#include <string>

#include "engine/kit_abilities.hpp"
#include "flagset/flagset_commands.hpp"

namespace pebble {

// Every flag of the four catalogues, in row order under its tab's name and file (shown inside
// `folder`, the program's folder as the reader can reach it; empty: as the run reads it): the
// flag's name, its flagset item (`/random_sounds/`), its commands and its description, for people
// who write a flagset by hand. A flag this kit cannot run says why, as a run would refuse it.
std::string list_flags(const FlagCatalogues& catalogues, const GameKit& kit, const std::filesystem::path& folder);

}  // namespace pebble
