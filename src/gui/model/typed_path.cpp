/*
 * Trims blanks, takes off one matching pair of quotes and trims again inside them; unmatched
 * quotes stay part of the path.
 */
#include "model/typed_path.hpp"

namespace pebble::gui {

namespace {

constexpr std::string_view kSpaces = " \t\r\n";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

}  // namespace

std::string typed_path(std::string_view text) {
    std::string_view path = trimmed(text);
    // A lone quote is both front and back, so the size test keeps it from passing as a pair.
    if (path.size() >= 2 && (path.front() == '"' || path.front() == '\'') && path.back() == path.front()) {
        path = trimmed(path.substr(1, path.size() - 2));
    }
    return std::string(path);
}

}  // namespace pebble::gui
