#pragma once

#include <memory>
#include <vector>

#include "events/hitbox.hpp"
#include "fighters/fighter.hpp"

namespace pebble {

// Evens out every subaction's hitboxes: the hitboxes of a move take the values of one reference
// hitbox, then their sweet-spot, sour-spot, strong- and weak-hit tags push them up or down by
// fixed steps. Projectile hitboxes belong to no subaction and stay as they are. No draws.
void normalize_hitboxes(std::vector<Fighter>& fighters);

// One subaction's hitboxes, in script order. The first is the reference; the first hitbox
// without "hit1" after a reference with it becomes the reference instead (once), keeping its own
// values. Every other hitbox copies the reference as it stands then, adjustments included.
// `disjointer`: the fighter's sweet and sour spots take larger steps.
void compare_and_normalize(const std::vector<std::shared_ptr<Hitbox>>& hitboxes, bool disjointer);

// The values a reference hands on: damage, angle, growth, setkb, base, element, sfx, size and
// shield damage. Bone and offsets stay.
void copy_hitbox_properties(const Hitbox& reference, Hitbox& hitbox);
void decrease_statistics(Hitbox& hitbox);
void increase_statistics(Hitbox& hitbox);

}  // namespace pebble
