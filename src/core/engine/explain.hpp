#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/kit_abilities.hpp"

namespace pebble {

class Fighter;
struct EventRegistry;

// The records of an opened image that commands select from.
struct LoadedRecords {
    std::vector<Fighter>& fighters;
    const EventRegistry& events;
};

// How a command string reads, for people who write their own commands.
struct Explanation {
    std::string text;      // the parser's warnings, then one block per command
    bool runnable = true;  // false when a run would refuse one of the commands
    std::string refusal;   // what a run would say of the first command it refuses
};

// Reads the command string as a run does (expansions, element names, brackets) and says for each
// command its key phrases, parameters and conditions and what it would act on. Needs no image;
// given an image's records, it also counts what each command selects there and says when that
// is nothing. A command the game kit cannot run is refused as a run refuses it. A command that
// cannot be parsed, or an item that is no built-in expansion, is an Error, as in a run.
Explanation explain_commands(std::string_view commands, const GameKit& kit = {}, const LoadedRecords* image = nullptr);

}  // namespace pebble
