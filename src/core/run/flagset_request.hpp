#pragma once

#include <optional>
#include <string>

#include "run/generation_run.hpp"

namespace pebble {

// Fills the request's seed, command string and flagset as the window builds them from its
// flagset text, read through the catalogues in Data/. A drawn seed goes into the text as the
// window writes it, so the text repeats the game. Text no flag takes, a seed named twice or none
// at all is an Error naming it.
void apply_flagset(const std::string& text, const std::optional<std::string>& drawn_seed, GenerationRequest& request);

}  // namespace pebble
