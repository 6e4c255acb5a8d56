#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/command.hpp"
#include "engine/record_selection.hpp"
#include "util/bitfield.hpp"

namespace pebble {

struct EventRegistry;

// What one command selects in an image: the records it may change, before its conditions and
// chance decide which of them it does change.
struct CommandReach {
    std::size_t fighters = 0;  // fighters with at least one selected record or subaction
    std::size_t subactions = 0;
    std::size_t hitboxes = 0;
    std::size_t throws = 0;
    std::size_t attributes = 0;
    // Values a percentage range computed that their field cannot hold: they keep their low bits,
    // as every computed value does, and the player is told. The first such field.
    std::size_t wrapped = 0;
    std::optional<bits::Field> wrapped_field;

    // Counts the records a fighter command selected in one fighter.
    void add(const std::vector<SelectedRecord>& selected);
    void note_wrapped(const bits::Field& field);
    bool empty() const { return subactions + hitboxes + throws + attributes == 0; }
};

// The subactions an animation command speeds up: those whose tags hold all of `tags` and that
// have no subroutine or goto events.
bool animates(const Subaction& subaction, const std::vector<std::string>& tags);

// What the command selects among the loaded fighters and records, counted as the run selects
// without changing anything. Empty for commands that select no records (common constants,
// shuffles, randomizers, normalization, Gecko codes): they always act.
std::optional<CommandReach> command_reach(const Command& command, std::vector<Fighter>& fighters,
                                          const EventRegistry& events);

// "2 fighters: 10 hitboxes, 3 throws", what a reach holds.
std::string reach_text(const CommandReach& reach);

// Why a command that selects records selected none in this image ("no hitbox or throw has a
// field \"weight\""), or nothing when it selected some.
std::optional<std::string> why_nothing_selected(const Command& command, const CommandReach& reach);

// The warning a command that selected nothing gets, without the "warning: " in front.
std::string changes_nothing(const Command& command, const std::string& why);

// The warning of a command whose percentage range wrapped values (CommandReach::wrapped), or nothing.
std::optional<std::string> wrapped_values(const Command& command, const CommandReach& reach);

}  // namespace pebble
