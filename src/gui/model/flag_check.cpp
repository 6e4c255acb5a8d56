#include "model/flag_check.hpp"

#include "engine/command_vetting.hpp"
#include "util/error.hpp"

namespace pebble::gui {

FlagCheck check_flag_commands(std::string_view commands) {
    try {
        const VettedCommands vetted = vet_commands(commands, GameKit{});
        if (const std::optional<Error> refusal = vetted.refusal()) return {refusal->what(), false};
        return {std::nullopt, vetted.flagset.flags.empty()};
    } catch (const Error& error) {
        return {error.what(), false};
    }
}

}  // namespace pebble::gui
