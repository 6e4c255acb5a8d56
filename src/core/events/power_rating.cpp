/*
 * Scores hitboxes and sorts the scores into tiers: a table of weighted fields drives the sum, the
 * sum is stored on each hitbox, and a search over ascending floors turns it into a tier index.
 */
#include "events/power_rating.hpp"

#include <algorithm>
#include <iterator>

#include "events/field_lookup.hpp"

namespace pebble {
namespace {

struct RatingTerm {
    bits::Field field;
    int multiplier;
    int divisor;  // the quotient is rounded down
};

// A new term here changes every rating, so the tier floors may need to move with it.
constexpr RatingTerm kRatingTerms[] = {
    {field_of(kHitboxFields, "damage"), 20, 1},      {field_of(kHitboxFields, "growth"), 1, 1},
    {field_of(kHitboxFields, "base"), 2, 1},         {field_of(kHitboxFields, "size"), 1, 30},
    {field_of(kHitboxFields, "shielddamage"), 5, 1}, {field_of(kHitboxFields, "setkb"), 1, 1},
};

}  // namespace

int power_rating_of(const Hitbox& hitbox) {
    // Damage 10, growth 100, base 20 and size 1000 with the rest zero give 200 + 100 + 40 + 33 =
    // 373, which is tier 3.
    int rating = 0;
    // Each field is at most 16 bits wide, so the sum stays far inside an int.
    for (const RatingTerm& term : kRatingTerms)
        rating += term.multiplier * static_cast<int>(hitbox.get(term.field) / static_cast<unsigned>(term.divisor));
    return rating;
}

void determine_power_ratings(const std::vector<std::shared_ptr<Hitbox>>& all_hitboxes) {
    for (const auto& hitbox : all_hitboxes) hitbox->power_rating = power_rating_of(*hitbox);
}

std::size_t power_tier(int rating) {
    // Finds the first floor above the rating, so a rating equal to a floor belongs to the higher
    // tier: 100 gives 0, 101 gives 1, 1001 gives 9. The search needs the floors in ascending
    // order.
    return static_cast<std::size_t>(std::upper_bound(std::begin(kPowerTierFloors), std::end(kPowerTierFloors), rating) -
                                    std::begin(kPowerTierFloors));
}

}  // namespace pebble
