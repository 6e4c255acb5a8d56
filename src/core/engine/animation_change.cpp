#include "engine/animation_change.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/key_phrases.hpp"
#include "engine/value_draws.hpp"
#include "fighters/fighter.hpp"
#include "util/error.hpp"

namespace pebble {

void check_animation_numbers(const Command& flag) {
    if (flag.parameters.empty()) throw Error("an animation command needs a number (the speed multiplier)");
    // The multiplier goes into the game as a single-precision float: a bound that overflows it, or
    // that it would round to 0, cannot be stored.
    for (std::size_t i = 0; i < std::min<std::size_t>(flag.parameters.size(), 2); ++i) {
        const double value = flag.parameters[i].as_double();
        const auto stored = static_cast<float>(value);
        if (!std::isfinite(stored) || (stored == 0 && value != 0)) {
            throw Error("the speed multiplier " + flag.parameters[i].text() + " does not fit a single-precision float");
        }
    }
}

CommandReach animation_change(const Command& flag, std::vector<Fighter>& fighters, Random& random) {
    check_animation_numbers(flag);
    const std::vector<std::string> tags = animation_tags(flag);
    CommandReach reach;
    for (Fighter& fighter : fighters) {
        const std::size_t before = reach.subactions;
        for (Subaction& subaction : fighter.subactions) {
            if (!animates(subaction, tags)) continue;
            ++reach.subactions;
            subaction.custom = true;
            subaction.fsm_multiplier = flag.parameters.size() >= 2
                                           ? drawn_between(flag.parameters[0], flag.parameters[1], false, random)
                                           : flag.parameters[0];
        }
        if (reach.subactions > before) ++reach.fighters;
    }
    return reach;
}

}  // namespace pebble
