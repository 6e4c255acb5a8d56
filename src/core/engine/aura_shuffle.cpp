#include <utility>

#include "engine/effect_randomizers.hpp"
#include "events/aura.hpp"
#include "util/random.hpp"

namespace pebble {

// The whole event moves, command byte's low bits included, and not through the id setter: a
// stored 308 moves as it is.
void shuffle_auras(EventRegistry& events, double chance, Random& random) {
    std::vector<std::shared_ptr<Aura>>& auras = events.all_auras;
    const auto last = static_cast<std::int64_t>(auras.size()) - 1;
    for (const std::shared_ptr<Aura>& aura : auras) {
        if (!random.percent_chance(chance)) continue;
        const auto other = static_cast<std::size_t>(random.integer_inclusive(0, last));
        std::swap(aura->data, auras[other]->data);
    }
}

}  // namespace pebble
