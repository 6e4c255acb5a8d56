#pragma once

#include <optional>
#include <string>
#include <vector>

#include "util/error.hpp"

namespace pebble::gui {

// A ticked flag as the user sees it: its name, the tab it is on, and the commands it stands for.
struct TickedFlag {
    std::string name;
    std::string tab;
    std::string commands;
};

// A failed run told in the user's words: a headline that says what to do, then the text.
struct FailureText {
    std::string title;
    std::string text;
};

// The ticked flag whose command failed, what is wrong with the chosen disc image, or another run
// holding the image first, as the refusal's kind and subject say; then the technical detail as
// the run gave it (the window prints it on standard error as well).
FailureText failure_text(const Refusal& failure, const std::vector<TickedFlag>& ticked);

// The ticked flag whose commands hold the command a refusal is about, if any.
std::optional<TickedFlag> flag_of(const Refusal& refusal, const std::vector<TickedFlag>& ticked);

}  // namespace pebble::gui
