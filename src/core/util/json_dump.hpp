#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "util/stop_check.hpp"

namespace pebble {

// The text that `document.dump(4, ' ', true)` gives (the log's form), made one member of the top
// object at a time with `stop` called before each: a large report stays a stop away from ending.
std::string pretty_json_text(const nlohmann::ordered_json& document, const StopCheck& stop);

// The text that the compact `document.dump(-1, ' ', false, replace)` gives (the page's data),
// made one member of the top object, and one element of a member that is an array, at a time,
// with `stop` called before each.
std::string compact_json_text(const nlohmann::ordered_json& document, const StopCheck& stop);

}  // namespace pebble
