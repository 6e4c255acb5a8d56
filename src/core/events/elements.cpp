/*
 * Turns an element number into its name, with a numbered fallback for values past the end of
 * kElements.
 */
#include "events/elements.hpp"

#include <iterator>

namespace pebble {

std::string element_name(std::uint64_t element) {
    if (element < std::size(kElements)) return std::string(kElements[element].name);
    return "Unknown " + std::to_string(element);
}

}  // namespace pebble
