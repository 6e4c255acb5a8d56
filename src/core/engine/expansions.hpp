#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pebble {

// A built-in name that a `/name/` item of the command string stands for, and its commands in
// order, each as it stands between two bars.
struct Expansion {
    std::string_view name;
    std::span<const std::string_view> commands;
};

// The eight built-in expansions in the order `standard` tests them. No name contains another.
extern const std::array<Expansion, 8> kBuiltinExpansions;

// The commands of the built-in expansions that the `/name/` items ask for, as command text
// ("|a| |b|"): for each item in order, the list of every name the item contains, in table
// order. An item that contains no name adds nothing; an item given twice adds its lists twice.
std::string standard(const std::vector<std::string>& names);

// The place for expansions of the user's own; there are none yet, so it adds nothing.
std::string custom(const std::vector<std::string>& names);

}  // namespace pebble
