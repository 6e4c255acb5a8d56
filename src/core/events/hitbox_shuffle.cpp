#include "events/hitbox_shuffle.hpp"

#include "events/model_tags.hpp"

#include <array>

#include "events/field_lookup.hpp"
#include "events/power_rating.hpp"

namespace pebble {
namespace {

using Pool = std::vector<Hitbox*>;

constexpr bits::Field kSetKnockback = field_of(kHitboxFields, "setkb");
// The shuffled properties' fields, looked up once rather than per exchange.
constexpr auto kShuffledFields = [] {
    std::array<bits::Field, std::size(kShuffledProperties)> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = bits::find_field(kHitboxFields, kShuffledProperties[i]).value();
    return fields;
}();

// Every member draws its chance, and each success draws a partner, even in a pool of one: the
// draw order must not depend on pool sizes. Exchanges happen in place, so a hitbox that already
// took values may pass them on later.
void shuffle_pool(const Pool& pool, double chance, Random& random) {
    for (Hitbox* hitbox : pool) {
        if (!random.percent_chance(chance)) continue;
        const auto partner = random.integer_inclusive(0, static_cast<std::int64_t>(pool.size()) - 1);
        shuffle_hitboxes(*hitbox, *pool[static_cast<std::size_t>(partner)]);
    }
}

}  // namespace

void shuffle_hitboxes(Hitbox& a, Hitbox& b) {
    for (const bits::Field& field : kShuffledFields) {
        const std::uint64_t value_of_a = a.get(field);
        a.set(field, static_cast<std::int64_t>(b.get(field)));
        b.set(field, static_cast<std::int64_t>(value_of_a));
    }
}

bool excluded_from_shuffles(const Hitbox& hitbox) { return hitbox.check_tags(model_tags::kExcluded); }

std::size_t exclude_hitboxes(const std::vector<std::shared_ptr<Hitbox>>& all_hitboxes, std::string_view text) {
    std::size_t excluded = 0;
    for (const auto& hitbox : all_hitboxes) {
        if (!hitbox->check_tags(text)) continue;
        hitbox->add_tags({std::string(model_tags::kExcluded)});
        ++excluded;
    }
    return excluded;
}

void unbalanced_shuffle_all(const std::vector<std::shared_ptr<Hitbox>>& all_hitboxes, double chance, Random& random) {
    Pool pool;
    for (const auto& hitbox : all_hitboxes)
        if (!excluded_from_shuffles(*hitbox)) pool.push_back(hitbox.get());
    shuffle_pool(pool, chance, random);
}

void balanced_shuffle_all(const std::vector<std::shared_ptr<Hitbox>>& all_hitboxes, double chance, Random& random) {
    std::array<Pool, kPowerTierCount> tiers;
    std::array<Pool, kPowerTierCount> setkb_tiers;
    for (const auto& hitbox : all_hitboxes) {
        if (excluded_from_shuffles(*hitbox)) continue;
        auto& by_tier = hitbox->get(kSetKnockback) > 0 ? setkb_tiers : tiers;
        by_tier[power_tier(hitbox->power_rating)].push_back(hitbox.get());
    }
    for (const Pool& tier : tiers) shuffle_pool(tier, chance, random);
    for (const Pool& tier : setkb_tiers) shuffle_pool(tier, chance, random);
}

}  // namespace pebble
