#pragma once

#include <cstdint>
#include <string_view>

#include "sample_colors.hpp"
#include "util/bytes.hpp"

namespace pebble::sample {

// A synthetic fighter archive for the roster file `archive_name` (e.g. "PlMr.dat"), made from
// nothing of the game. `variant` changes the content so tests can make several different discs;
// the same arguments always give the same bytes.
// `colors` are pieces at fixed file offsets (colour targets) that the archive holds as they are.
Bytes fighter_archive(std::string_view archive_name, std::uint32_t variant,
                      std::span<const ColorTargetPiece> colors = {});

}  // namespace pebble::sample
