#include "engine/canonical_commands.hpp"

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace pebble {
namespace {

nlohmann::json optional_number(const std::optional<std::int64_t>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// What the engine reads of a command; `written` and `text` keep its spelling and are left out.
nlohmann::json command_json(const Command& flag) {
    nlohmann::json parameters = nlohmann::json::array();
    for (const Number& parameter : flag.parameters) parameters.push_back(parameter.text());
    return {flag.key_phrases,
            parameters,
            flag.separator,
            flag.percents,
            flag.property_index,
            optional_number(flag.greater_than),
            optional_number(flag.less_than),
            flag.not_equals,
            flag.equals,
            optional_number(flag.chance),
            flag.excepts};
}

}  // namespace

std::string canonical_command(const Command& flag) { return command_json(flag).dump(); }

std::string canonical_commands(const CommandList& flagset) {
    nlohmann::json commands = nlohmann::json::array();
    for (const Command& flag : flagset.commands) commands.push_back(command_json(flag));
    return commands.dump();
}

}  // namespace pebble
