#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace pebble {

// Edits (insert, delete, replace, swap two neighbours) that turn `a` into `b`.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The candidate fewest edits away from `word`; the earliest one on a tie. Empty when there are
// no candidates.
std::string nearest_word(std::string_view word, std::span<const std::string> candidates);

}  // namespace pebble
