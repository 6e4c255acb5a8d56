/*
 * Finds stretches of the image that share bytes: one check throws on a clash within a single list,
 * the other looks for a clash with a fixed list and leaves the verdict to its caller.
 */
#include "disc/image_ranges.hpp"

#include <algorithm>

#include "util/bytes.hpp"
#include "util/error.hpp"

namespace pebble {

std::string ImageRange::described() const {
    return what + " at " + hex(offset) + " (" + std::to_string(size) + " bytes)";
}

void check_no_overlap(std::vector<ImageRange> ranges, const std::string& owner) {
    // An empty range inside another would otherwise be refused, since the sweep below compares
    // only starts and ends.
    std::erase_if(ranges, [](const ImageRange& range) { return range.size == 0; });
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const ImageRange& a, const ImageRange& b) { return a.offset < b.offset; });
    // Sorted by start, a range overlaps an earlier one exactly when it starts before the
    // furthest end seen so far.
    const ImageRange* furthest = nullptr;
    for (const ImageRange& range : ranges) {
        // Ends are exclusive: a range starting at 0x20 passes after one that ends at 0x20.
        if (furthest && range.offset < furthest->end()) {
            throw Error(owner + "'s " + furthest->described() + " overlaps its " + range.described());
        }
        if (!furthest || range.end() > furthest->end()) furthest = &range;
    }
}

const ImageRange* first_overlap(const ImageRange& range, std::span<const ImageRange> fixed) {
    const auto found = std::find_if(fixed.begin(), fixed.end(), [&](const ImageRange& f) { return range.overlaps(f); });
    // Points into the caller's `fixed`, so it is valid only as long as that storage.
    return found == fixed.end() ? nullptr : &*found;
}

}  // namespace pebble
