/*
 * Copies what the reports need out of the fighters into plain value structs. Both public functions
 * go through values_of, which calls move_values for each subaction and record_values for each
 * hitbox and throw. Order is kept throughout, because two sets of values are later compared by
 * index. fighter_values leaves its input as it was, while take_fighter_values uses it up.
 */
#include "report/fighter_values.hpp"

#include "events/power_rating.hpp"

namespace pebble {
namespace {

std::vector<std::string> tags_of(const std::vector<std::string>& tags, Tags kept) {
    return kept == Tags::kept ? tags : std::vector<std::string>();
}

template <typename Record>
RecordValues record_values(const Record& record, std::size_t field_count, Tags tags) {
    RecordValues values;
    // Reads only the first `field_count` names, so a throw must know those names too; the fields
    // after them keep their initial values.
    for (std::size_t i = 0; i < field_count; ++i) values.fields[i] = record.get(kHitboxLogFields[i]);
    values.tags = tags_of(record.tags, tags);
    return values;
}

MoveValues move_values(const Subaction& subaction, Ratings ratings, Tags tags) {
    MoveValues move;
    move.name = subaction.name;
    move.friendly_name = subaction.friendly_name;
    move.frame_speed = subaction.fsm_multiplier;
    move.tags = tags_of(subaction.tags, tags);
    // Each list at its length: growing them one by one would leave spare room in both copies.
    move.hitboxes.reserve(subaction.hitboxes.size());
    move.throws.reserve(subaction.throws.size());
    move.gfx.reserve(subaction.gfx.size());
    move.sfx.reserve(subaction.sfx.size());
    move.auras.reserve(subaction.auras.size());
    for (const auto& hitbox : subaction.hitboxes) {
        RecordValues values = record_values(*hitbox, std::size(kHitboxLogFields), tags);
        // The rating is either the one stored in the hitbox or one worked out from the hitbox now.
        // Throws are given none, so theirs keeps its initial value.
        values.power_rating = ratings == Ratings::stored ? hitbox->power_rating : power_rating_of(*hitbox);
        move.hitboxes.push_back(std::move(values));
    }
    for (const auto& record : subaction.throws) move.throws.push_back(record_values(*record, kThrowLogFields, tags));
    for (const auto& gfx : subaction.gfx) move.gfx.push_back(gfx->id());
    for (const auto& sfx : subaction.sfx) move.sfx.push_back(sfx->id());
    for (const auto& aura : subaction.auras) move.auras.emplace_back(aura->id());
    return move;
}

FighterValues values_of(const Fighter& fighter, Ratings ratings, Tags tags) {
    FighterValues values{fighter.name, {}, {}};
    values.attributes.reserve(fighter.attributes.size());
    values.moves.reserve(fighter.subactions.size());
    for (const Attribute& attribute : fighter.attributes) {
        values.attributes.push_back(
            {attribute.name, attribute.value(), attribute.integer, tags_of(attribute.tags, tags)});
    }
    for (const Subaction& subaction : fighter.subactions) values.moves.push_back(move_values(subaction, ratings, tags));
    return values;
}

}  // namespace

// Throw fields get their labels here as well, since they are named from the same table as the
// hitbox fields.
std::string_view log_label(std::string_view field) { return Hitbox::field(field).label; }

std::vector<FighterValues> fighter_values(const std::vector<Fighter>& fighters, Ratings ratings, Tags tags,
                                          const StopCheck& stop) {
    std::vector<FighterValues> all;
    all.reserve(fighters.size());
    for (const Fighter& fighter : fighters) {
        if (stop) stop();
        all.push_back(values_of(fighter, ratings, tags));
    }
    return all;
}

// Copies and releases one fighter at a time, so the full input and the full result are not held
// side by side. If `stop` throws midway, the fighters already copied are left moved from, and the
// list is no longer fit for use.
std::vector<FighterValues> take_fighter_values(std::vector<Fighter>& fighters, Ratings ratings, const StopCheck& stop) {
    std::vector<FighterValues> all;
    all.reserve(fighters.size());
    for (Fighter& fighter : fighters) {
        if (stop) stop();
        all.push_back(values_of(fighter, ratings, Tags::kept));
        // The local takes over the fighter's data and frees it at the end of this pass, before the
        // next fighter is copied.
        const Fighter let_go = std::move(fighter);
    }
    // Removes the moved-from fighters, so the caller is left with an empty list.
    fighters.clear();
    return all;
}

}  // namespace pebble
