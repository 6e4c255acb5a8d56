#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "run/game_kit.hpp"

namespace pebble::gui {

// The game kit as its description says. A description that cannot be read counts as a full kit
// here: the run itself then names what is wrong with it.
GameKit kit_or_full();

// Why the kit cannot run these commands, or nothing. Commands that cannot be read are left to the
// run too, which names the fault with the flag and its tab.
std::optional<std::string> readable_kit_refusal(const GameKit& kit, std::string_view commands);

}  // namespace pebble::gui
