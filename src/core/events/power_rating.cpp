#include "events/power_rating.hpp"

#include <algorithm>
#include <iterator>

namespace pebble {
namespace {

struct RatingTerm {
    std::string_view field;
    int multiplier;
    int divisor;  // the quotient is rounded down
};

constexpr RatingTerm kRatingTerms[] = {
    {"damage", 20, 1}, {"growth", 1, 1}, {"base", 2, 1}, {"size", 1, 30}, {"shielddamage", 5, 1}, {"setkb", 1, 1},
};

}  // namespace

int power_rating_of(const Hitbox& hitbox) {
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
    return static_cast<std::size_t>(std::upper_bound(std::begin(POWER_TIER_FLOORS), std::end(POWER_TIER_FLOORS), rating) -
                                    std::begin(POWER_TIER_FLOORS));
}

}  // namespace pebble
