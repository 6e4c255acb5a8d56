#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fighters/fighter.hpp"
#include "util/number.hpp"

namespace pebble {

// A record field as the log and the page label it, beside its command-language name.
struct LabelledField {
    std::string_view label;
    std::string_view field;
};

// A hitbox's fields in the log's order; a throw has the first six.
inline constexpr LabelledField HITBOX_LOG_FIELDS[] = {
    {"Damage", "damage"},       {"Angle", "angle"},   {"Knockback Growth", "growth"},
    {"Base Knockback", "base"}, {"Set Knockback", "setkb"}, {"Element", "element"},
    {"Shield Damage", "shielddamage"}, {"SFX", "sfx"}, {"Size", "size"},
};
inline constexpr std::size_t kThrowLogFields = 6;

// One hitbox or throw: its fields in HITBOX_LOG_FIELDS order.
struct RecordValues {
    std::vector<std::uint64_t> fields;
    std::vector<std::string> tags;
    int power_rating = 0;  // hitboxes only
};

struct AttributeValues {
    std::string name;
    double value = 0;
    bool integer = false;
    std::vector<std::string> tags;
};

struct MoveValues {
    std::string name;  // the script's bytes
    std::string friendly_name;
    Number frame_speed = Number::whole(1);  // in the kind it was given
    std::vector<std::string> tags;
    std::vector<RecordValues> hitboxes;
    std::vector<RecordValues> throws;
    std::vector<std::uint64_t> gfx;
    std::vector<std::uint64_t> sfx;
    std::vector<std::string> auras;  // by name
};

// A fighter's values at one moment of the run, apart from the records they were read from.
struct FighterValues {
    std::string name;
    std::vector<AttributeValues> attributes;
    std::vector<MoveValues> moves;
};

// Where a hitbox's power rating comes from: the one the run stored before its commands, or the
// rating of the hitbox as it is now (for the source, whose ratings the run never stores).
enum class Ratings { stored, computed };

std::vector<FighterValues> fighter_values(const std::vector<Fighter>& fighters, Ratings ratings);

}  // namespace pebble
