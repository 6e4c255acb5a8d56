#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/command.hpp"
#include "engine/kit_abilities.hpp"
#include "util/error.hpp"
#include "util/message_sink.hpp"

namespace pebble {

// What the checks say of one command, before any image is open.
struct VettedCommand {
    std::optional<Error> refused;    // its words and numbers, without the command's name
    std::optional<std::string> kit;  // why the game kit cannot run it
};

// Commands whose checks and kit refused nothing. Only the vetting makes a non-empty one, so
// applying them needs no second check.
class AcceptedCommands {
public:
    AcceptedCommands() = default;
    const CommandList& list() const { return list_; }

private:
    friend struct VettedCommands;
    explicit AcceptedCommands(CommandList list) : list_(std::move(list)) {}
    CommandList list_;
};

// A command string read and vetted once, in the order every reader of one uses: items, parse,
// each command's words and numbers, then the game kit.
struct VettedCommands {
    CommandList list;
    std::vector<VettedCommand> commands;  // one for each of list.commands

    // What a run refuses first: the first command whose check fails, else the first the kit
    // cannot run; quoting the command and about it.
    std::optional<Error> refusal() const;
    // Only the kit's part of that: the first command the kit cannot run.
    std::optional<Error> kit_refusal() const;
    // The commands, for a run: throws refusal() when there is one.
    AcceptedCommands accepted() &&;
};

// An item that is no built-in expansion or a command that cannot be parsed is an Error quoting
// it; anything a command's own check refuses is kept in the result. `warnings` gets the parser's
// lines about text outside bars.
VettedCommands vet_commands(std::string_view commands, const GameKit& kit, const MessageSink& warnings = {});

}  // namespace pebble
