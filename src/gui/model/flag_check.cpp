#include "model/flag_check.hpp"

#include "run/run_plan.hpp"
#include "util/error.hpp"

namespace pebble::gui {

FlagCheck check_flag_commands(std::string_view commands) {
    try {
        const CommandsVerdict verdict = vet_command_string(commands, GameKit{});
        if (verdict.refusal) return {verdict.refusal->message, false};
        return {std::nullopt, verdict.commands == 0};
    } catch (const Error& error) {
        return {error.what(), false};
    }
}

}  // namespace pebble::gui
