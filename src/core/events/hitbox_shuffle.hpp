#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "events/hitbox.hpp"
#include "util/random.hpp"

namespace pebble {

// What an exchange moves between two hitboxes. Element, bone, offsets, uninterpreted bits, tags
// and power rating stay with their hitbox.
inline constexpr std::string_view kShuffledProperties[] = {
    "damage", "angle", "growth", "base", "setkb", "size", "shielddamage", "sfx",
};

// Exchanges the shuffled properties of two hitboxes; a hitbox exchanged with itself keeps them.
void shuffle_hitboxes(Hitbox& a, Hitbox& b);

// True when the shuffles leave the hitbox alone: some tag of it lies inside "exclude" (the
// "Exclude" of elements 8 and 11 as well as the "exclude" of exclude_hitboxes).
bool excluded_from_shuffles(const Hitbox& hitbox);

// Tags "exclude" every hitbox with a tag inside `text` (so "fsmash" also takes hitboxes tagged
// "smash"), again when it has the tag already. Returns how many it tagged.
std::size_t exclude_hitboxes(const std::vector<std::shared_ptr<Hitbox>>& all_hitboxes, std::string_view text);

// One pool of every hitbox not excluded now, in list order. Each member, in order, makes one
// percent_chance(chance) draw; on success an index into the pool is drawn and the two exchange.
void unbalanced_shuffle_all(const std::vector<std::shared_ptr<Hitbox>>& all_hitboxes, double chance, Random& random);

// As the unbalanced shuffle, but partners come from the member's own power tier only, and
// hitboxes with set knockback form tiers of their own: the ten plain tiers are shuffled first,
// tier 0 to 9, then the ten set-knockback tiers.
void balanced_shuffle_all(const std::vector<std::shared_ptr<Hitbox>>& all_hitboxes, double chance, Random& random);

}  // namespace pebble
