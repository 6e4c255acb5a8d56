#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/command.hpp"

namespace pebble {

// Every word a command may select by or be sent on: the tags the fighter model gives its
// hitboxes, throws, attributes and subactions, the fighters' names, the property words and the
// first key phrases of the dispatch. Taken from the model's own tables, so it needs no image.
const std::vector<std::string>& command_vocabulary();

// True when a tag-taking key phrase can select something: a fighter key, a property key, or a
// tag of the model (a numbered one such as "hitbox3" or "hit2" included).
bool known_phrase(std::string_view phrase);

// Error when a key phrase of the command can match nothing, naming the phrase and the nearest
// word it could have meant. What a phrase is checked against depends on where the command goes:
// tags for fighter, animation and exclusion commands, the constants for common ones, the
// shuffles and randomizers for shuffle and random ones. A known phrase that selects nothing in
// a given image passes. Without the command's name (callers add it).
void check_words(const Command& command);

// The word checks of the dispatch rows (dispatch.hpp), each for the commands its name says.
void check_fighter_words(const Command& command);    // the tags of a command on fighters
void check_animation_words(const Command& command);  // the tags of an animation command
void check_exclusion_words(const Command& command);  // the phrase that hitbox tags must lie inside
void check_effect_words(const Command& command);     // the shuffle or randomizer a second key phrase names

// The common constant's name nearest to `name`.
std::string nearest_common_constant(std::string_view name);

// Every tag the word check knows, attribute names included, in the order the model gives them
// (the numbered tags aside: known_phrase takes them by their prefixes).
const std::vector<std::string>& known_tags();
// The numbered tags as a player may write them ("hitbox0, hitbox1, …", "hit1, hit2, …"): a
// record carries the prefix and its number, counted from where the loader starts.
std::vector<std::string> numbered_tag_examples();

// Error naming the first `/name/` item of the command string that is not a built-in expansion,
// with the nearest one. Blank items (a stray slash) name nothing and pass.
void check_items(std::string_view commands);

}  // namespace pebble
