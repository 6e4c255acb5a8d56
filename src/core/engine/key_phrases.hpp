#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command.hpp"

namespace pebble {

class Fighter;

// What a command's key phrases name: a fighter, a field, or the tags its records must carry.

// True when the phrase, lower-cased, is inside the lower-cased name of some roster fighter.
bool fighter_key(std::string_view phrase);
// The first fighter of the list whose lower-cased name holds the lower-cased phrase, or null.
Fighter* get_fighter(std::string_view phrase, std::vector<Fighter>& fighters);
// The first roster name holding the phrase, as get_fighter would find it in a full run.
std::optional<std::string_view> roster_fighter(std::string_view phrase);
// True when the phrase is not empty and, lower-cased, lies inside one of the property words.
bool property_key(std::string_view phrase);
// The key phrases that are neither fighter keys nor property keys: the command's tags.
std::vector<std::string> get_tag_keys(const Command& command);
// True when every tag is in `object_tags` (exact). No tags match everything.
bool compare_tags(const std::vector<std::string>& object_tags, const std::vector<std::string>& tags);

// The constant a common command names: its key phrases without "common", joined by '_'.
std::string common_constant_name(const Command& command);
// The tags of an animation command: its key phrases that do not contain "animation".
std::vector<std::string> animation_tags(const Command& command);

}  // namespace pebble
