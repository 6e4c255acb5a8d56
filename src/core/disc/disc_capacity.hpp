#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pebble {

// The most a GameCube disc holds. A longer image still plays from a drive or a loader, so it is
// written, but the player is told before it is.
inline constexpr std::uint64_t kDiscCapacity = 1'459'978'240;

// The warning line for an image of `image_length` bytes; nothing when it fits on a disc.
std::optional<std::string> disc_capacity_warning(std::uint64_t image_length);

}  // namespace pebble
