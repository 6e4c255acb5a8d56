/*
 * Joins the ticked commands and the shuffle setting into one string; a shuffle percent of 0 adds
 * nothing.
 */
#include "flagset/command_string.hpp"

namespace pebble {

std::string build_command_string(const std::vector<std::string>& ticked_commands, const ShuffleSetting& shuffle) {
    std::string commands;
    for (const std::string& flag_commands : ticked_commands) commands += flag_commands + " ";
    // Balanced at 40 appends |shuffle_hitboxes_balanced 40| to the commands.
    if (shuffle.percent > 0) {
        commands += "|shuffle_hitboxes";
        if (shuffle.balanced) commands += "_balanced";
        commands += " " + std::to_string(shuffle.percent) + "|";
    }
    return commands;
}

}  // namespace pebble
