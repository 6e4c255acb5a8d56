// The event-script decoder: the input's first bytes are a subaction entry, the rest the data
// block its script offset points into.
#include <span>

#include "events/subaction.hpp"
#include "util/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < pebble::Subaction::kEntrySize) return 0;
    const std::span<const std::uint8_t> input(data, size);
    try {
        pebble::EventRegistry registry;
        pebble::Subaction subaction(input.first(pebble::Subaction::kEntrySize), 0, "Fuzz",
                                    input.subspan(pebble::Subaction::kEntrySize), registry);
    } catch (const pebble::Error&) {
    }
    return 0;
}
