/*
 * Hands out room in the executable by first fit, moving what is left of each range it cuts to the
 * back of the list, so the next request tries the other ranges first.
 */
#include "gecko/free_space.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include "util/error.hpp"

namespace pebble {

FreeSpace::FreeSpace() : ranges_(std::begin(kInitialFreeSpace), std::end(kInitialFreeSpace)) {}

std::uint32_t FreeSpace::find_free_space(std::uint64_t need) {
    const auto size = [](const FreeRange& range) { return std::uint64_t{range.end} - range.start; };
    const auto fit =
        std::find_if(ranges_.begin(), ranges_.end(), [&](const FreeRange& range) { return size(range) >= need; });
    if (fit == ranges_.end()) {
        std::uint64_t largest = 0;
        for (const FreeRange& range : ranges_) largest = std::max(largest, size(range));
        throw Error("the Gecko code needs " + std::to_string(need) +
                    " bytes of free space, but the largest free range left holds " + std::to_string(largest) + " (" +
                    std::to_string(need - largest) + " bytes missing)");
    }
    // Copied out because the erase invalidates `fit`. On the initial list a need of 0x20 takes
    // 0x2C8 to 0x398, returns 0x2C8 and appends 0x2E8 to 0x398.
    const FreeRange taken = *fit;
    ranges_.erase(fit);
    ranges_.push_back({taken.start + static_cast<std::uint32_t>(need), taken.end});
    return taken.start;
}

}  // namespace pebble
