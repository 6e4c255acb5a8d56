/*
 * Works out the pattern's borders once, then scans a text without stepping back in it, falling
 * back within the pattern instead.
 */
#include "util/text_search.hpp"

namespace pebble {

TextSearch::TextSearch(std::string_view pattern) : pattern_(pattern), border_(pattern.size(), 0) {
    for (std::size_t i = 1, length = 0; i < pattern_.size(); ++i) {
        while (length > 0 && pattern_[i] != pattern_[length]) length = border_[length - 1];
        // For "abab" the borders come out as 0, 0, 1, 2.
        if (pattern_[i] == pattern_[length]) ++length;
        border_[i] = length;
    }
}

std::size_t TextSearch::find(std::string_view text, std::size_t from) const {
    if (pattern_.empty()) return from <= text.size() ? from : std::string_view::npos;
    for (std::size_t i = from, matched = 0; i < text.size(); ++i) {
        while (matched > 0 && text[i] != pattern_[matched]) matched = border_[matched - 1];
        if (text[i] == pattern_[matched]) ++matched;
        // Returning at a full match keeps matched below the pattern's size whenever it indexes
        // pattern_.
        if (matched == pattern_.size()) return i + 1 - matched;
    }
    return std::string_view::npos;
}

}  // namespace pebble
