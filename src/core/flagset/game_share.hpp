#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "flagset/flagset_commands.hpp"

namespace pebble {

// What a player passes on to repeat a run's game.
struct GameShare {
    // A text that --flagset takes and that gives the same image and seed hash; none when no
    // choice of catalogue rows and shuffle gives the run's commands, or the seed cannot be an item.
    std::optional<std::string> flagset;
    std::string no_flagset;  // why there is none, when there is none
    std::string commands;    // the command string with its /seed …/ item: what to share instead
};

// Why `seed` cannot stand in a flagset's /seed …/ item, if it cannot: a '/' would end the item.
std::optional<std::string> flagset_seed_refusal(std::string_view seed);

// The flagset of the catalogue rows (in row order) and shuffle whose command string the engine
// reads as `commands`, with the seed; `given`, the flagset the run was made from (if any), on one
// line, when it still gives them. A text is handed out only after it is read back as --flagset
// reads it and gives the same seed and the same commands.
GameShare share_game(const std::string& seed, const std::string& commands, const FlagCatalogues& catalogues,
                     const std::string& given = {});

// The one line that says what to share: "Flagset: …", or why there is none and the commands.
std::string share_line(const GameShare& share);

}  // namespace pebble
