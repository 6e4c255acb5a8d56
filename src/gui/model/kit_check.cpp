/*
 * Turns an Error thrown while reading the kit or checking commands into a permissive answer;
 * exceptions of other types still pass through to the caller.
 */
#include "model/kit_check.hpp"

#include "run/game_kit.hpp"
#include "util/error.hpp"

namespace pebble::gui {

GameKit kit_or_full() {
    try {
        return read_game_kit();
    } catch (const Error&) {
        return {};
    }
}

std::optional<std::string> readable_kit_refusal(const GameKit& kit, std::string_view commands) {
    try {
        return kit_refusal(kit, commands);
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace pebble::gui
