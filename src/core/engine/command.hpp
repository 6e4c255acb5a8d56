#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/error.hpp"
#include "util/number.hpp"

namespace pebble {

// One parsed command.
struct Command {
    std::string written;  // the command as cut out from between its bars, for messages
    std::string text;     // the same, with the bracket of special instructions taken out
    std::vector<Number> parameters;
    std::vector<std::string> key_phrases;  // split at '_'; the last is the property word
    bool separator = false;                // two or more parameters: a range
    bool percents = false;                 // the range is a percentage of the current value
    std::size_t property_index = 0;
    std::optional<std::int64_t> greater_than;
    std::optional<std::int64_t> less_than;
    std::vector<std::int64_t> not_equals;
    std::vector<std::int64_t> equals;
    std::optional<std::int64_t> chance;  // never 0: a chance of 0 counts as absent
    std::vector<std::int64_t> excepts;   // values an integer range must not produce
    // One of the commands a `/name/` item stands for, not written by the player: a built-in
    // command that selects nothing in some image is not the player's to fix, so it is not warned of.
    bool from_item = false;

    // `|hitbox_damage [<5] 1:4|`: how messages name the command.
    std::string quoted() const { return "command |" + written + "|"; }
    // The command as a refusal's subject: as written, between its bars.
    Subject subject() const { return {SubjectKind::command, "|" + written + "|"}; }
    // An Error of the command's own kind, quoting it.
    Error refusal(const std::string& why) const { return {RefusalKind::command, subject(), quoted() + ": " + why}; }
    // An error met while checking or applying the command, made to quote it and be about it.
    Error claimed(Error error) const {
        error.claim(RefusalKind::command, subject(), quoted());
        return error;
    }
};

// Runs `body` for the command: an Error escaping it quotes the command and is about it.
template <typename Body>
decltype(auto) for_command(const Command& command, Body&& body) {
    return with_subject(RefusalKind::command, command.subject(), command.quoted(), std::forward<Body>(body));
}

// The commands in the order they stand in the expanded command string.
struct CommandList {
    std::vector<Command> commands;
};

}  // namespace pebble
