#pragma once

#include <string>

namespace pebble::service {

// One stored seed: what a share link names. Besides what the window sent, it keeps what the seed
// hash needs that does not come from a disc (the version and the commands as the engine reads
// them), so the page can say which program made the game.
struct SeedRecord {
    std::string id;
    std::string seed;
    std::string commands;            // as the window sent them
    std::string canonical_commands;  // canonical_commands of the parsed commands
    std::string version;             // of the program that vetted them
    std::string created;             // UTC, ISO 8601

    bool same_game(const SeedRecord& other) const { return seed == other.seed && commands == other.commands; }
};

}  // namespace pebble::service
