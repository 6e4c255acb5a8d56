#pragma once

#include <string>
#include <string_view>

namespace pebble {

// `text` with every ASCII capital lower-cased; names and tags compare this way.
std::string lower_case(std::string_view text);

// `text` without the spaces, tabs and line breaks at either end.
std::string_view trimmed(std::string_view text);

}  // namespace pebble
