#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace pebble {

// Edits (insert, delete, replace, swap two neighbours) that turn `a` into `b`.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The longest word compared with candidates: a longer one is no slip of a known word (those are
// short), and comparing it would take time in proportion to its length.
inline constexpr std::size_t kLongestComparedWord = 64;

// The candidate fewest edits away from `word`; the earliest one on a tie. Empty when there are
// no candidates, or `word` is longer than kLongestComparedWord.
std::string nearest_word(std::string_view word, std::span<const std::string> candidates);

// `word` as a message shows it: whole up to kLongestComparedWord bytes, else cut there (at the
// start of a character) and followed by how long it was.
std::string shown_word(std::string_view word);

}  // namespace pebble
