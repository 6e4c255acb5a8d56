#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "events/hitbox.hpp"

namespace pebble {

// A hitbox's strength as one number: 20 × damage + growth + 2 × base + size / 30 (rounded down)
// + 5 × shield damage + set knockback, over the unsigned field values.
int power_rating_of(const Hitbox& hitbox);

// Stores every hitbox's rating in `power_rating`. The run calls it once, before any command, so
// the ratings (and the log) describe the hitboxes as loaded, whatever commands change later.
void determine_power_ratings(const std::vector<std::shared_ptr<Hitbox>>& all_hitboxes);

inline constexpr std::size_t kPowerTierCount = 10;

// The lowest rating of each tier above tier 0, from tier 1 up. There is no boundary at 900, so
// tier 8 spans 801 to 1000.
inline constexpr int kPowerTierFloors[kPowerTierCount - 1] = {101, 201, 301, 401, 501, 601, 701, 801, 1001};

// The tier (0 to 9) of a rating: the number of floors at or below it.
std::size_t power_tier(int rating);

}  // namespace pebble
