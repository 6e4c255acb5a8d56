#pragma once

#include <string>
#include <string_view>

namespace pebble {

// `text` with every ASCII capital lower-cased; names and tags compare this way.
std::string lower_case(std::string_view text);

// lower_case(text) contains lower_case(part), without making either (tags are matched this way
// for every hitbox).
bool contains_ignoring_case(std::string_view text, std::string_view part);

}  // namespace pebble
