/*
 * Answers questions about the game kit for the window, turning an Error into a neutral result so
 * that neither function passes one on.
 */
#include "model/kit_check.hpp"

#include "run/game_kit.hpp"
#include "run/run_plan.hpp"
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
        // An empty kit_refusal means nothing stands against this kit.
        const std::optional<Refusal> refusal = vet_command_string(commands, kit).kit_refusal;
        return refusal ? std::optional<std::string>(refusal->message) : std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace pebble::gui
