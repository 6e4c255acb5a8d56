/*
 * Gives matching subactions of every fighter a new speed multiplier, fixed or drawn from a range.
 * The numbers are checked before the first subaction is touched, so a bad command throws with the
 * fighters unchanged. The returned reach counts the marked subactions and the fighters that own
 * them.
 */
#include "engine/animation_change.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/key_phrases.hpp"
#include "engine/value_draws.hpp"
#include "fighters/fighter.hpp"
#include "util/error.hpp"

namespace pebble {

void check_animation_numbers(const Command& command) {
    if (command.parameters.empty()) throw Error("an animation command needs a number (the speed multiplier)");
    // The multiplier goes into the game as a single-precision float: a bound that overflows it, or
    // that it would round to 0, cannot be stored.
    for (std::size_t i = 0; i < std::min<std::size_t>(command.parameters.size(), 2); ++i) {
        // Only the first two parameters are checked, as only they are used below: a single value,
        // or the two bounds of a draw.
        const double value = command.parameters[i].as_double();
        const auto stored = static_cast<float>(value);
        // 1e39 turns infinite as a float and 1e-50 turns into 0, so both are refused; a 0 given as
        // such passes.
        if (!std::isfinite(stored) || (stored == 0 && value != 0)) {
            throw Error("the speed multiplier " + command.parameters[i].text() +
                        " does not fit a single-precision float");
        }
    }
}

CommandReach animation_change(const Command& command, std::vector<Fighter>& fighters, Random& random) {
    check_animation_numbers(command);
    const std::vector<std::string> tags = animation_tags(command);
    CommandReach reach;
    for (Fighter& fighter : fighters) {
        const std::size_t before = reach.subactions;
        for (Subaction& subaction : fighter.subactions) {
            if (!animates(subaction, tags)) continue;
            ++reach.subactions;
            subaction.custom = true;
            // The draw is made per subaction, so two subactions of one fighter can get different
            // speeds; a single parameter uses no random numbers.
            subaction.fsm_multiplier = command.parameters.size() >= 2
                                           ? drawn_between(command.parameters[0], command.parameters[1], false, random)
                                           : command.parameters[0];
        }
        // Counts a fighter once however many of its subactions matched: going from 5 to 8 adds one
        // fighter.
        if (reach.subactions > before) ++reach.fighters;
    }
    return reach;
}

}  // namespace pebble
