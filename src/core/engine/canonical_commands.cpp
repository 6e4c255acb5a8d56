/*
 * Turns commands into compact JSON text built from their parsed fields, so two commands that
 * differ only in `written` or `text` give the same string. A list becomes an array of the same
 * per-command values, in list order.
 */
#include "engine/canonical_commands.hpp"

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace pebble {
namespace {

// An unset value becomes null, which keeps it distinct from a set 0.
nlohmann::json optional_number(const std::optional<std::int64_t>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// What the engine reads of a command; `written` and `text` keep its spelling and are left out.
nlohmann::json command_json(const Command& command) {
    nlohmann::json parameters = nlohmann::json::array();
    for (const Number& parameter : command.parameters) parameters.push_back(parameter.text());
    // The fields carry no names and are told apart by position alone, so reordering, adding or
    // removing one changes the text of every command.
    return {command.key_phrases,
            parameters,
            command.separator,
            command.percents,
            command.property_index,
            optional_number(command.greater_than),
            optional_number(command.less_than),
            command.not_equals,
            command.equals,
            optional_number(command.chance),
            command.excepts};
}

}  // namespace

std::string canonical_command(const Command& command) { return command_json(command).dump(); }

std::string canonical_commands(const CommandList& list) {
    nlohmann::json commands = nlohmann::json::array();
    for (const Command& command : list.commands) commands.push_back(command_json(command));
    return commands.dump();
}

}  // namespace pebble
