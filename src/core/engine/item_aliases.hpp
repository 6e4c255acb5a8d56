#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pebble {

// A flagset item whose name is not the command-string item it stands for (the flag's name made
// an item, beside the built-in name its commands use). Players write one where the other
// belongs, so each side names the other's spelling.
struct ItemAlias {
    std::string_view flagset_item;
    std::string_view command_item;
};

inline constexpr ItemAlias kItemAliases[] = {
    {"random_sounds", "random_sfx"},
    {"random_global_rules", "random_global"},
};

// Which side of an alias a name is written for.
enum class ItemSide { flagset, command_string };

// The other side's spelling of `item` when it is one side's name of an alias; empty otherwise.
std::string_view alias_across(std::string_view item, ItemSide written_for);

// The candidate to suggest for `word`, which names none of `candidates` (the names valid on
// `side`): the alias of a name of the other side when `word` is nearest to one, since that is
// the slip players make, else the nearest candidate by spelling. Empty when there is none.
std::string suggested_item(std::string_view word, std::span<const std::string> candidates, ItemSide side);

}  // namespace pebble
