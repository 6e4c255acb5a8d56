#include "gecko/free_space.hpp"

#include <algorithm>
#include <iterator>

namespace pebble {

FreeSpace::FreeSpace() : ranges_(std::begin(INITIAL_FREE_SPACE), std::end(INITIAL_FREE_SPACE)) {}

std::optional<std::uint32_t> FreeSpace::find_free_space(std::uint64_t need, const MessageSink& messages) {
    const auto fit = std::find_if(ranges_.begin(), ranges_.end(),
                                  [&](const FreeRange& range) { return range.end - range.start >= need; });
    if (fit == ranges_.end()) {
        messages(std::string(kNotEnoughFreeSpace));
        return std::nullopt;
    }
    const FreeRange taken = *fit;
    ranges_.erase(fit);
    ranges_.push_back({taken.start + static_cast<std::uint32_t>(need), taken.end});
    return taken.start;
}

}  // namespace pebble
