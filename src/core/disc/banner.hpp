#pragma once

#include <string>
#include <string_view>

#include "util/bytes.hpp"
#include "util/version.hpp"

namespace pebble {

class DiscImage;

inline constexpr std::string_view kGameTitle = "Pebblestorm v" PEBBLE_VERSION " by Quenwick";
// The header's game-title field.
inline constexpr std::uint64_t kGameTitleOffset = 0x20;
inline constexpr std::size_t kGameTitleSize = 992;
inline constexpr std::string_view kBannerFile = "opening.bnr";
inline constexpr std::string_view kBannerSuffix = " - Pebblestorm v" PEBBLE_VERSION;
// The banner's long-title field, where the seed's line goes.
inline constexpr std::size_t kLongTitleOffset = 0x1860;
inline constexpr std::size_t kLongTitleSize = 64;

// Writes `title` into the header's title field (0x20 to 0x3FF), zero-filled.
void set_game_name(DiscImage& disc, std::string_view title);

// The banner's long-title text for a seed: ASCII only (any other character becomes '?'),
// at most 63 bytes so the 64-byte field always ends in a zero byte.
std::string banner_line(std::string_view seed_text);

// The reference banner with its long-title field set for the seed.
Bytes make_banner(const Bytes& reference_banner, std::string_view seed_text);

}  // namespace pebble
