#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace pebble::service {

inline constexpr std::size_t kMaxBodySize = 64 << 10;

// A seed and command string that the window sent and that name a game the program runs.
struct SeedSubmission {
    std::string seed;
    std::string commands;
    std::string canonical_commands;
};

// Why a request is not served: the HTTP status and one line for the player.
struct Refusal {
    int status;
    std::string reason;
};

// The body of POST /generate as the window sends it: a JSON object of exactly the two text
// members "seed" and "flags", valid UTF-8, with a seed the window would take and commands the
// program would run (the same check a run makes before it writes anything).
std::variant<SeedSubmission, Refusal> read_submission(std::string_view body);

}  // namespace pebble::service
