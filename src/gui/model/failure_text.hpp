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

// A refused or failed run told in the user's words: the ticked flag whose command failed (or
// what is wrong with the chosen disc image) first, then the technical detail as the run gave it.
std::string failure_text(const std::string& failure, const std::vector<TickedFlag>& ticked);

}  // namespace pebble::gui
