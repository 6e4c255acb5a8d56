#include "events/elements.hpp"

#include <iterator>

namespace pebble {

std::string element_name(std::uint64_t element) {
    if (element < std::size(ELEMENTS)) return std::string(ELEMENTS[element].name);
    return "Unknown " + std::to_string(element);
}

}  // namespace pebble
