#pragma once

#include <cstddef>

#include "util/bitfield.hpp"

namespace pebble {

// The 24-byte header at the start of a fighter archive's ftData node. Its words 2 and 4 are not
// used. Every offset is a data-block offset.
inline constexpr std::size_t kFighterHeaderSize = 24;

inline constexpr bits::Field kFighterHeaderFields[] = {
    {"ft_attributes_offset", 0, 31, 0},  // common attribute block
    {"ft_attributes_end", 1, 31, 0},     // its end, where the special attribute block starts
    {"ft_subactions_offset", 3, 31, 0},  // subaction table
    {"ft_subactions_end", 5, 31, 0},     // its end
};

// Which block of a fighter archive an attribute lies in (its `special` code): the common block,
// the special block, or article k's block (kFirstArticle + k).
inline constexpr unsigned kCommonBlock = 0;
inline constexpr unsigned kSpecialBlock = 1;
inline constexpr unsigned kFirstArticle = 2;

}  // namespace pebble
