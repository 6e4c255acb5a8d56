/*
 * Compares an image's length with the disc's limit: exactly 1,459,978,240 bytes still fits, one
 * byte more gives the warning.
 */
#include "disc/disc_capacity.hpp"

namespace pebble {

std::optional<std::string> disc_capacity_warning(std::uint64_t image_length) {
    if (image_length <= kDiscCapacity) return std::nullopt;
    return "Warning: the image is larger than a GameCube disc by " + std::to_string(image_length - kDiscCapacity) +
           " bytes: it cannot be burned to a disc";
}

}  // namespace pebble
