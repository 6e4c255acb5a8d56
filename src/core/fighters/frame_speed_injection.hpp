#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "events/event_record.hpp"

namespace pebble {

class Fighter;

// The fighters whose archives never get copied scripts, by exact name. Their marked subactions
// keep their scripts in place.
inline constexpr std::string_view kNoInjectionFighters[] = {
    "Crazy Hand", "Master Hand", "Male Wireframe", "Female Wireframe", "Giga Bowser",
};

// Gives every subaction marked `custom` a copy of its script headed by a frame-speed event with
// its multiplier: the copies go back to back, in table order, at the end of the fighter's data
// block, and each table entry points at its copy. The five fighters above get no copies and lose
// their marks, so the write-back writes their scripts in place. A grown archive reaches the image
// only when it is installed (fighter_archives.hpp), after the write-back.
void inject_frame_speed_events(std::vector<Fighter>& fighters);

// The bytes a script takes: the sum of its records' lengths.
std::size_t get_script_length(const std::vector<std::shared_ptr<EventRecord>>& script);

}  // namespace pebble
