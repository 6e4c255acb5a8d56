#include <algorithm>
#include <string>

#include "engine/effect_randomizers.hpp"
#include "engine/graphic_lists.hpp"
#include "fighters/fighter.hpp"
#include "util/random.hpp"

namespace pebble {
namespace {

// Subactions up to this index keep their graphics (they still draw).
constexpr std::size_t kLastKeptSubaction = 45;
constexpr double kRareChance = 5;
// Moves that may show a rare graphic, by whole tag.
constexpr std::string_view kRareTags[] = {"smash", "special"};

bool may_be_rare(const Subaction& subaction) {
    return std::any_of(std::begin(kRareTags), std::end(kRareTags), [&](std::string_view tag) {
        return std::find(subaction.tags.begin(), subaction.tags.end(), tag) != subaction.tags.end();
    });
}

}  // namespace

// Three draws per subaction, four when the rare draw succeeds on a smash or special move,
// whatever the subaction holds: the draw order does not depend on the scripts.
void randomize_gfx(std::vector<Fighter>& fighters, double chance, Random& random) {
    for (Fighter& fighter : fighters) {
        for (Subaction& subaction : fighter.subactions) {
            std::uint16_t graphic = kGoodlist[static_cast<std::size_t>(random.integer_below(0, std::ssize(kGoodlist)))];
            if (random.percent_chance(kRareChance) && may_be_rare(subaction))
                graphic = kRare[static_cast<std::size_t>(random.integer_below(0, std::ssize(kRare)))];
            if (!random.percent_chance(chance) || subaction.index <= kLastKeptSubaction) continue;
            for (const std::shared_ptr<GFX>& gfx : subaction.gfx) gfx->set_id(graphic);
        }
    }
}

}  // namespace pebble
