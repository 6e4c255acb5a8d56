#pragma once

#include <memory>
#include <vector>

namespace pebble {

class Hitbox;
class SFX;
class Aura;

// The run's global record lists. Every Hitbox, SFX and Aura joins its list when it is made, so
// the lists follow construction order: fighters in load order, subactions in table order,
// events in script order, then each fighter's projectile hitboxes. That order decides which
// random draw goes to which record.
struct EventRegistry {
    std::vector<std::shared_ptr<Hitbox>> all_hitboxes;
    std::vector<std::shared_ptr<SFX>> all_sfx;
    std::vector<std::shared_ptr<Aura>> all_auras;
};

}  // namespace pebble
