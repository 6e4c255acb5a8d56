/*
 * Puts a flag's commands through three checks in turn; the first Error stops them and its message
 * becomes the problem.
 */
#include "model/flag_check.hpp"

#include "engine/application.hpp"
#include "engine/parser.hpp"
#include "engine/word_check.hpp"
#include "util/error.hpp"

namespace pebble::gui {

FlagCheck check_flag_commands(std::string_view commands) {
    try {
        check_items(commands);
        const CommandList flagset = parse_flags(commands);
        check_commands(flagset);
        return {std::nullopt, flagset.commands.empty()};
    } catch (const Error& error) {
        return {error.what(), false};
    }
}

}  // namespace pebble::gui
