/*
 * Finds the known word closest to a mistyped one and shortens overlong words for messages.
 * nearest_word measures each candidate with edit_distance and keeps the first smallest result; it
 * shares its length limit with shown_word.
 */
#include "util/nearest_word.hpp"

#include <algorithm>
#include <vector>

namespace pebble {

std::size_t edit_distance(std::string_view a, std::string_view b) {
    // Three rows of the table: a swap looks two rows back.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    // Making the first j characters of b from nothing takes j inserts.
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
            // The last two characters match crosswise, so one swap extends the prefixes two
            // shorter: "ab" to "ba" costs before[0] + 1 = 1, not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        // After both swaps `current` holds the oldest row, which the next pass overwrites.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::string nearest_word(std::string_view word, std::span<const std::string> candidates) {
    if (word.size() > kLongestComparedWord) return {};
    const std::string* nearest = nullptr;
    std::size_t fewest = 0;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = edit_distance(word, candidate);
        if (!nearest || distance < fewest) {
            nearest = &candidate;
            fewest = distance;
        }
    }
    return nearest ? *nearest : std::string();
}

std::string shown_word(std::string_view word) {
    if (word.size() <= kLongestComparedWord) return std::string(word);
    std::size_t cut = kLongestComparedWord;
    // A UTF-8 continuation byte has 10 as its top bits. When a two-byte character fills bytes 63
    // and 64, the cut moves back from 64 to 63.
    constexpr unsigned char kContinuationMask = 0xC0, kContinuation = 0x80;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & kContinuationMask) == kContinuation) --cut;
    return std::string(word.substr(0, cut)) + "... (" + std::to_string(word.size()) + " bytes)";
}

}  // namespace pebble
