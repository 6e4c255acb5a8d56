#pragma once

#include <string>

#include "seed_record.hpp"

namespace pebble::service {

// GET /s/ID: the seed, its commands and version, buttons that copy them, and how to make the
// same game again. Every stored text goes through the HTML writer's escape.
std::string share_page(const SeedRecord& record, const std::string& link);

// GET /s/ID.json: the same facts as JSON.
std::string share_json(const SeedRecord& record, const std::string& link);

// The command line that makes the game, each argument quoted for a POSIX shell.
std::string repeat_command(const SeedRecord& record);

}  // namespace pebble::service
