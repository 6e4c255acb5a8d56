#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/effect_randomizers.hpp"
#include "events/sfx.hpp"
#include "fighters/fighter.hpp"
#include "util/random.hpp"

namespace pebble {
namespace {

// The common sounds from 0 to 527 that are never drawn; 500 ids remain.
constexpr std::int64_t kLastCommonDraw = 527;
constexpr std::int64_t kBlacklist[] = {95,  132, 133, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205,
                                       206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 301};
static_assert(std::size(kBlacklist) == 28);

// Own sounds of moves whose friendly name holds this keep their ids.
constexpr std::string_view kKeepsOwnSounds = "Dash";

bool blacklisted(std::int64_t id) {
    return std::find(std::begin(kBlacklist), std::end(kBlacklist), id) != std::end(kBlacklist);
}

// Every record draws its chance, common or not; every blacklisted draw is drawn again.
void randomize_common_sounds(EventRegistry& events, double chance, Random& random) {
    for (const std::shared_ptr<SFX>& sfx : events.all_sfx) {
        if (!random.percent_chance(chance) || !sfx->common_sfx) continue;
        std::int64_t id = random.integer_inclusive(0, kLastCommonDraw);
        while (blacklisted(id)) id = random.integer_inclusive(0, kLastCommonDraw);
        sfx->set_id(id);
    }
}

// The fighter's own sound ids, each once, in order of first appearance, before any changes.
std::vector<std::uint64_t> own_sound_pool(const Fighter& fighter) {
    std::vector<std::uint64_t> pool;
    std::unordered_set<std::uint64_t> seen;
    for (const Subaction& subaction : fighter.subactions)
        for (const std::shared_ptr<SFX>& sfx : subaction.sfx)
            if (!sfx->common_sfx && seen.insert(sfx->id()).second) pool.push_back(sfx->id());
    return pool;
}

void randomize_own_sounds(Fighter& fighter, double chance, Random& random) {
    const std::vector<std::uint64_t> pool = own_sound_pool(fighter);
    const auto last = static_cast<std::int64_t>(pool.size()) - 1;
    for (Subaction& subaction : fighter.subactions) {
        if (subaction.friendly_name.find(kKeepsOwnSounds) != std::string::npos) continue;
        for (const std::shared_ptr<SFX>& sfx : subaction.sfx) {
            // An own sound is in the pool, so the pool is never empty here.
            if (sfx->common_sfx || !random.percent_chance(chance)) continue;
            sfx->set_id(static_cast<std::int64_t>(pool[static_cast<std::size_t>(random.integer_inclusive(0, last))]));
        }
    }
}

}  // namespace

void randomize_sfx(EventRegistry& events, std::vector<Fighter>& fighters, double chance, Random& random) {
    randomize_common_sounds(events, chance, random);
    for (Fighter& fighter : fighters) randomize_own_sounds(fighter, chance, random);
}

}  // namespace pebble
