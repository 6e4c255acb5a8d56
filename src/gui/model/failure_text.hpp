#pragma once

#include <string>
#include <vector>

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
// holding the image first; then the technical detail as the run gave it, without the file offsets
// that mean nothing to a player (the window prints the whole message on standard error).
FailureText failure_text(const std::string& failure, const std::vector<TickedFlag>& ticked);

}  // namespace pebble::gui
