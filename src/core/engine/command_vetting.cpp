/*
 * Reads a command string once and keeps, beside each parsed command, what its checks and the game
 * kit say of it. A failed check is stored rather than thrown, so one pass covers every command.
 * accepted() then either throws the first refusal or hands the list on.
 */
#include "engine/command_vetting.hpp"

#include "engine/dispatch.hpp"
#include "engine/parser.hpp"
#include "engine/word_check.hpp"

namespace pebble {
namespace {

// What its row refuses before anything changes. Error without the command's name (callers add it).
void check_command(const Command& command) {
    const DispatchRow& row = dispatch_row(command);
    // Tested before the row's own check, since some checks, such as the Gecko one, index the
    // second key phrase directly.
    if (row.needs_second_key_phrase && command.key_phrases.size() < 2) {
        throw Error("\"" + command.key_phrases.front() + "\" (" + std::string(row.target) +
                    ") needs a second key phrase");
    }
    row.check(command);
}

}  // namespace

VettedCommands vet_commands(std::string_view commands, const GameKit& kit, const MessageSink& warnings) {
    check_items(commands);
    VettedCommands vetted{parse_flags(commands, warnings), {}};
    for (const Command& parsed : vetted.list.commands) {
        // Added before the checks run, so both lists keep the same indexes even when a check
        // throws.
        VettedCommand& command = vetted.commands.emplace_back();
        try {
            check_words(parsed);
            check_command(parsed);
        } catch (const Error& error) {
            command.refused = error;
        }
        command.kit = kit_refusal(kit, parsed);
    }
    return vetted;
}

std::optional<Error> VettedCommands::refusal() const {
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].refused) return list.commands[i].claimed(*commands[i].refused);
    }
    return kit_refusal();
}

std::optional<Error> VettedCommands::kit_refusal() const {
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].kit) return kit_refusal_error(list.commands[i], *commands[i].kit);
    }
    return std::nullopt;
}

AcceptedCommands VettedCommands::accepted() && {
    // The list is moved out below, so a refusal has to be found while it is still here to be
    // quoted.
    if (std::optional<Error> refused = refusal()) throw std::move(*refused);
    return AcceptedCommands(std::move(list));
}

}  // namespace pebble
