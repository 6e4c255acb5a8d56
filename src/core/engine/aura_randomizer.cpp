#include "engine/effect_randomizers.hpp"
#include "events/aura.hpp"
#include "util/random.hpp"

namespace pebble {
namespace {

// Aura values are the multiples of 4 from 0 to 508.
constexpr std::int64_t kLastAuraSlot = 127;
constexpr std::int64_t kAuraStep = 4;

}  // namespace

void randomize_auras(EventRegistry& events, double chance, Random& random) {
    for (const std::shared_ptr<Aura>& aura : events.all_auras)
        if (random.percent_chance(chance)) aura->set_id(random.integer_inclusive(0, kLastAuraSlot) * kAuraStep);
}

}  // namespace pebble
