/*
 * Translates item names between the two spellings in kItemAliases and suggests a name for a
 * mistyped word. Suggestions search both spellings, then turn the result back into the caller's
 * own.
 */
#include "engine/item_aliases.hpp"

#include <algorithm>
#include <vector>

#include "util/nearest_word.hpp"

namespace pebble {

// Only an exact match counts, the first fitting row wins, and no match gives an empty view.
std::string_view alias_across(std::string_view item, ItemSide written_for) {
    for (const ItemAlias& alias : kItemAliases) {
        if (written_for == ItemSide::flagset && item == alias.flagset_item) return alias.command_item;
        if (written_for == ItemSide::command_string && item == alias.command_item) return alias.flagset_item;
    }
    return {};
}

std::string suggested_item(std::string_view word, std::span<const std::string> candidates, ItemSide side) {
    const ItemSide other = side == ItemSide::flagset ? ItemSide::command_string : ItemSide::flagset;
    std::vector<std::string> names(candidates.begin(), candidates.end());
    // The other side's names of aliases that lead to a candidate, ahead of the candidates so
    // that on a tie the mapping wins.
    std::vector<std::string> across;
    for (const ItemAlias& alias : kItemAliases) {
        const std::string_view mine = side == ItemSide::flagset ? alias.flagset_item : alias.command_item;
        const std::string_view theirs = side == ItemSide::flagset ? alias.command_item : alias.flagset_item;
        if (std::find(names.begin(), names.end(), mine) != names.end()) across.emplace_back(theirs);
    }
    names.insert(names.begin(), across.begin(), across.end());
    const std::string nearest = nearest_word(word, names);
    // A nearest word from the other side is not one the caller can use, so it is mapped back: if
    // theirs is closest, the matching mine is returned.
    if (std::find(across.begin(), across.end(), nearest) == across.end()) return nearest;
    return std::string(alias_across(nearest, other));
}

}  // namespace pebble
