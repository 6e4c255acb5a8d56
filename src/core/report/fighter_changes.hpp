#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "report/fighter_values.hpp"
#include "util/stop_check.hpp"

namespace pebble {

// The fighters' values as the spoiler page's script reads them, each value in the log's form:
// a value that differs from the source's is [new, source], any other is the bare value, so the
// page marks as changed exactly what the log would show changed. Records pair by their places
// (fighter, move and record index); a place the source lacks counts as changed. Tag lists are
// numbers into "tags", which holds each distinct list once. Moves with no record, no effect and
// an unchanged speed are left out: there is nothing to show for them.
//
// {"hitbox": [labels], "throw": [labels], "tags": [[...], ...],
//  "fighters": [{"name": ..., "attributes": [[name, value, tags, 1 for a real], ...],
//                "moves": [[name, friendly name, tags, speed, hitboxes, throws, gfx, sfx, auras], ...]}]}
// where hitboxes and throws are [[tags, [value, ...]], ...] and gfx, sfx, auras [value, ...].
nlohmann::ordered_json fighter_changes(const std::vector<FighterValues>& source,
                                       const std::vector<FighterValues>& result, const StopCheck& stop = {});

// How many values of one fighter of fighter_changes differ from the source's.
std::size_t fighter_changed_values(const nlohmann::ordered_json& fighter);
// How many values of fighter_changes differ from the source's.
std::size_t changed_value_count(const nlohmann::ordered_json& changes);

}  // namespace pebble
