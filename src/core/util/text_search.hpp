#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pebble {

// Finds one pattern in texts in time linear in the pattern and the text, however either repeats
// itself (Knuth-Morris-Pratt). Patterns here come from the user's own text, so a plain search (or
// the standard library's Boyer-Moore, whose set-up is quadratic) could be made to take minutes.
class TextSearch {
public:
    explicit TextSearch(std::string_view pattern);

    // The first occurrence that starts at or after `from`, or npos. An empty pattern is found at `from`.
    std::size_t find(std::string_view text, std::size_t from = 0) const;
    std::size_t size() const { return pattern_.size(); }

private:
    std::string pattern_;
    // border_[i]: length of the longest proper prefix of pattern_[0, i] that is also its suffix.
    std::vector<std::size_t> border_;
};

}  // namespace pebble
