#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command.hpp"

namespace pebble {

class Fighter;
class SelectionCache;
struct CommandReach;
struct CommandTargets;
struct EventRegistry;

// Where a command goes, decided by its first key phrase.
enum class Action { normalize, animation, gecko, common, exclude, shuffle, random, every_fighter, one_fighter };
enum class Match { is, contains, not_fighter_key, fighter_key };

// One kind of command: how it is recognised and everything a run and --explain do with it. The
// behaviour is held by reference, so that a row without one of its parts does not compile.
struct DispatchRow {
    Match match;
    std::string_view word;  // for `is` and `contains`; case-sensitive
    Action action;
    std::string_view target;  // what the row acts on, for messages
    bool needs_second_key_phrase;
    // How many of its numbers the change reads (the bounds of a range, or a chance); the rest
    // are warned of.
    std::size_t numbers_read;
    // Its words against what the model knows (word_check.hpp); an Error without the command's name.
    void (&check_words)(const Command& command);
    // Its numbers and names, once its words are known; an Error without the command's name.
    void (&check)(const Command& command);
    // Makes the change; returns what it selected when it selects records.
    std::optional<CommandReach> (&apply)(const Command& command, CommandTargets& targets, SelectionCache& selections);
    // What it acts on, in words, for --explain.
    std::string (&acts_on)(const Command& command);
    // What it selects in an image without changing anything; nothing for commands that always act.
    std::optional<CommandReach> (&reach)(const Command& command, std::vector<Fighter>& fighters,
                                         const EventRegistry& events);
    // Why it selected nothing, when its reach is empty.
    std::optional<std::string> (&why_nothing)(const Command& command);
};

// Tested top to bottom; the first row that fits takes the command.
extern const std::span<const DispatchRow> kDispatch;

const DispatchRow& dispatch_row(const Command& command);

}  // namespace pebble
