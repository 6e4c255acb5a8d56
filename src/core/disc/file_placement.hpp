#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "disc/image_ranges.hpp"
#include "disc/melee_file.hpp"

namespace pebble {

// Files start on multiples of this in the source, and stay there.
inline constexpr std::uint32_t kFileAlignment = 4;

// Gives entries[index] the size `new_size` and decides where every file then lies. Every file
// stored behind it moves by the size difference rounded up to a multiple of kFileAlignment (its
// own size stays exact; the bytes in between keep what was there), and an empty file that gets
// data goes in front of the files that shared its offset (they sat at it and move with it). When
// that would lay a file over one of `fixed` (the header, the executable region, the file table),
// nothing moves: the new data stays in the old place when it fits, else it goes behind
// everything else, on a kFileAlignment boundary. `entries` stay sorted by offset; returns the
// file's index afterwards.
std::size_t place_file(std::vector<MeleeFile>& entries, std::size_t index, std::uint32_t new_size,
                       std::span<const ImageRange> fixed);

}  // namespace pebble
