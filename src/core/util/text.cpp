#include "util/text.hpp"

#include <algorithm>

namespace pebble {
namespace {

// ASCII only, whatever the locale: names and tags must compare the same on every machine.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string lower_case(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
    return lower;
}

bool contains_ignoring_case(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
        std::size_t same = 0;
        while (same < part.size() && ascii_lower(text[at + same]) == ascii_lower(part[same])) ++same;
        if (same == part.size()) return true;
    }
    return false;
}

}  // namespace pebble
