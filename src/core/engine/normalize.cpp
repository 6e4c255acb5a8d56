/*
 * Levels the hitboxes within each subaction, then sets them apart again by their tags.
 * normalize_hitboxes chooses the step size from the fighter's name and hands each non-empty list
 * to compare_and_normalize, which walks it once, copying and then adjusting in place. Increases
 * and decreases are two tables run by the same loop. The order of the list affects the result,
 * since later hitboxes copy a reference that has already been adjusted.
 */
#include "engine/normalize.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "events/field_lookup.hpp"

namespace pebble {
namespace {

// Fighters whose sweet and sour spots sit far apart, so the gap between them is made larger.
constexpr std::string_view kDisjointFighters[] = {"Marth", "Roy", "Mewtwo"};

constexpr bits::Field kCopiedProperties[] = {
    field_of(kHitboxFields, "damage"), field_of(kHitboxFields, "angle"), field_of(kHitboxFields, "growth"),
    field_of(kHitboxFields, "setkb"),  field_of(kHitboxFields, "base"),  field_of(kHitboxFields, "element"),
    field_of(kHitboxFields, "sfx"),    field_of(kHitboxFields, "size"),  field_of(kHitboxFields, "shielddamage"),
};
constexpr bits::Field kAngle = field_of(kHitboxFields, "angle");

// A field moves by `step` when its current value is above `above`; -1 means always.
struct StatisticStep {
    bits::Field field;
    std::int64_t above;
    std::int64_t step;
};

// Decreases stop at a floor, so a weak value never wraps around below zero.
constexpr StatisticStep kDecreases[] = {
    {field_of(kHitboxFields, "damage"), 4, -1},        {field_of(kHitboxFields, "growth"), 40, -5},
    {field_of(kHitboxFields, "setkb"), 40, -5},        {field_of(kHitboxFields, "base"), 20, -10},
    {field_of(kHitboxFields, "shielddamage"), 10, -3},
};
// Set knockback 0 means none, and an increase must not create it.
constexpr StatisticStep kIncreases[] = {
    {field_of(kHitboxFields, "damage"), -1, 1},       {field_of(kHitboxFields, "growth"), -1, 5},
    {field_of(kHitboxFields, "setkb"), 0, 5},         {field_of(kHitboxFields, "base"), -1, 10},
    {field_of(kHitboxFields, "shielddamage"), -1, 3},
};

constexpr std::int64_t kDisjointSweetspotAngle = 25;
constexpr std::int64_t kSpikeAngle = 290;
constexpr int kDisjointSourspotDecreases = 3;
constexpr int kDisjointSweetspotIncreases = 2;

bool carries(const Hitbox& hitbox, std::string_view tag) {
    return std::find(hitbox.tags.begin(), hitbox.tags.end(), tag) != hitbox.tags.end();
}

// Sums beyond a field's width keep their low bits, as every write does.
void apply_steps(Hitbox& hitbox, const auto& steps) {
    for (const StatisticStep& step : steps) {
        const auto value = static_cast<std::int64_t>(hitbox.get(step.field));
        // The test is strict and uses the value before the step: damage 5 falls to 4 and then
        // stays, while base 21 falls to 11 and stops there.
        if (value > step.above) hitbox.set(step.field, value + step.step);
    }
}

void repeat(int times, void (*adjust)(Hitbox&), Hitbox& hitbox) {
    for (int i = 0; i < times; ++i) adjust(hitbox);
}

// Each tag is tested on its own, so a hitbox with several of them takes every matching adjustment,
// in this order.
void adjust_by_tags(Hitbox& hitbox, bool disjointer) {
    if (carries(hitbox, "weakhit")) decrease_statistics(hitbox);
    if (carries(hitbox, "stronghit")) increase_statistics(hitbox);
    if (carries(hitbox, "sourspot")) repeat(disjointer ? kDisjointSourspotDecreases : 1, decrease_statistics, hitbox);
    if (carries(hitbox, "sweetspot")) {
        if (disjointer) {
            repeat(kDisjointSweetspotIncreases, increase_statistics, hitbox);
            hitbox.set(kAngle, static_cast<std::int64_t>(hitbox.get(kAngle)) + kDisjointSweetspotAngle);
        }
        // This increase comes on top of the two above: damage 10 ends at 13 for a disjointer and
        // at 11 for other fighters.
        increase_statistics(hitbox);
        // Set last, so that it replaces both the copied angle and the 25 added above. The tag
        // counts only together with "sweetspot".
        if (carries(hitbox, "spike")) hitbox.set(kAngle, kSpikeAngle);
    }
}

}  // namespace

void normalize_hitboxes(std::vector<Fighter>& fighters) {
    for (Fighter& fighter : fighters) {
        const bool disjointer = std::find(std::begin(kDisjointFighters), std::end(kDisjointFighters), fighter.name) !=
                                std::end(kDisjointFighters);
        for (Subaction& subaction : fighter.subactions)
            if (!subaction.hitboxes.empty()) compare_and_normalize(subaction.hitboxes, disjointer);
    }
}

void compare_and_normalize(const std::vector<std::shared_ptr<Hitbox>>& hitboxes, bool disjointer) {
    // The list must not be empty; normalize_hitboxes checks that before calling.
    Hitbox* reference = hitboxes.front().get();
    for (const auto& hitbox : hitboxes) {
        if (hitbox.get() != reference) {
            if (carries(*reference, "hit1") && !carries(*hitbox, "hit1"))
                reference = hitbox.get();
            else
                copy_hitbox_properties(*reference, *hitbox);
        }
        // Runs for the reference too, after any copy. If the reference is a sourspot with damage
        // 10, it drops to 9, and a sweetspot after it copies 9 and rises to 10 (not a disjointer).
        adjust_by_tags(*hitbox, disjointer);
    }
}

void copy_hitbox_properties(const Hitbox& reference, Hitbox& hitbox) {
    for (const bits::Field& field : kCopiedProperties)
        hitbox.set(field, static_cast<std::int64_t>(reference.get(field)));
}

void decrease_statistics(Hitbox& hitbox) { apply_steps(hitbox, kDecreases); }

void increase_statistics(Hitbox& hitbox) { apply_steps(hitbox, kIncreases); }

}  // namespace pebble
