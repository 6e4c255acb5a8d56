#pragma once

#include <string_view>

#include "engine/flag.hpp"

namespace pebble {

// Where a command goes, decided by its first key phrase.
enum class Action { normalize, animation, gecko, common, exclude, shuffle, random, every_fighter, one_fighter };
enum class Match { is, contains, not_fighter_key, fighter_key };

struct DispatchRow {
    Match match;
    std::string_view word;  // for `is` and `contains`; case-sensitive
    Action action;
    std::string_view target;  // what the row acts on, for messages
    bool needs_second_key_phrase;
};

// Tested top to bottom; the first row that fits takes the command.
inline constexpr DispatchRow DISPATCH[] = {
    {Match::is, "normalize", Action::normalize, "hitbox normalization", false},
    {Match::is, "animation", Action::animation, "animation speed", false},
    {Match::contains, "gecko", Action::gecko, "Gecko code patching", true},
    {Match::contains, "common", Action::common, "the common constants", false},
    {Match::contains, "exclude", Action::exclude, "hitbox exclusion", true},
    {Match::contains, "shuffle", Action::shuffle, "the shuffles", true},
    {Match::contains, "random", Action::random, "the effect randomizers", true},
    {Match::not_fighter_key, "", Action::every_fighter, "every fighter", false},
    {Match::fighter_key, "", Action::one_fighter, "one fighter", false},
};

const DispatchRow& dispatch_row(const Flag& flag);

}  // namespace pebble
