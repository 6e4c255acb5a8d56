#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fighters/fighter.hpp"
#include "util/number.hpp"
#include "util/stop_check.hpp"

namespace pebble {

// A hitbox's fields in the log's order, by their command-language names; a throw has the first
// six. Their labels are the field table's (kHitboxFields).
inline constexpr std::string_view kHitboxLogFields[] = {
    "damage", "angle", "growth", "base", "setkb", "element", "shielddamage", "sfx", "size",
};
inline constexpr std::size_t kThrowLogFields = 6;

// The label of a hitbox field of the log, from the field table.
std::string_view log_label(std::string_view field);

// One hitbox or throw: its fields in kHitboxLogFields order, held in place (a throw's last three
// are 0): the run keeps two copies of every record while it writes the log and the page.
struct RecordValues {
    std::array<std::uint64_t, std::size(kHitboxLogFields)> fields{};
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

// Whether values keep the tags of what they were read from: the reports show the result's; values
// that are only compared with others (the source's, on the page) leave theirs out, a good part
// of their memory.
enum class Tags { kept, left_out };

std::vector<FighterValues> fighter_values(const std::vector<Fighter>& fighters, Ratings ratings, Tags tags,
                                          const StopCheck& stop = {});
// The same, letting go of each fighter as soon as its values are taken, so that the fighters and
// their values never stand whole side by side; `fighters` is left empty.
std::vector<FighterValues> take_fighter_values(std::vector<Fighter>& fighters, Ratings ratings,
                                               const StopCheck& stop = {});

}  // namespace pebble
