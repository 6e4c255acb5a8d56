/*
 * Turns the fighters' values into compact JSON, each paired with the source value at the same
 * index. write_fighters builds, counts and writes one fighter_entry at a time; on the way the
 * entries number their tag lists in tags_, and the counts collect in changed_. write_head writes
 * out tags_, so it is complete only after write_fighters. fighter_changed_values finds the changes
 * again from the shape of the finished entry.
 */
#include "report/fighter_changes.hpp"

#include <map>
#include <nlohmann/json.hpp>

#include "report/generation_log.hpp"

namespace pebble {
namespace {

using Json = nlohmann::ordered_json;

// `after`, or [after, before] when they differ; `before` null: the source has no such place.
Json compared(const Json& after, const Json* before) {
    // 12 against 12 stays 12, 14 against 12 becomes [14, 12], and 14 without a source becomes [14,
    // null].
    if (before && *before == after) return after;
    return Json::array({after, before ? *before : Json()});
}

template <typename T>
const T* at(const std::vector<T>* list, std::size_t index) {
    // Null both for a missing list and for an index past its end, so callers can walk a result
    // that is longer than the source.
    return list && index < list->size() ? &(*list)[index] : nullptr;
}

// `Tags` is a template parameter because TagLists is private to FighterChanges and cannot be named
// here. Rows follow the records of `after`; source records beyond its length do not appear.
template <typename Render, typename Tags>
Json records(const std::vector<RecordValues>& after, const std::vector<RecordValues>* before, Render render, Tags& tags,
             bool& any) {
    Json rows = Json::array();
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::vector<Json> now = render(after[i]);
        const RecordValues* old_record = at(before, i);
        const std::vector<Json> old = old_record ? render(*old_record) : std::vector<Json>{};
        Json values = Json::array();
        for (std::size_t j = 0; j < now.size(); ++j)
            values.push_back(compared(now[j], j < old.size() ? &old[j] : nullptr));
        rows.push_back(Json::array({tags.index(after[i].tags), std::move(values)}));
    }
    // The flag is only ever raised, so one flag can gather over all the lists of a move. Unchanged
    // records raise it too.
    any = any || !after.empty();
    return rows;
}

template <typename Id>
Json effects(const std::vector<Id>& after, const std::vector<Id>* before, bool& any) {
    Json values = Json::array();
    for (std::size_t i = 0; i < after.size(); ++i) {
        const Id* old = at(before, i);
        // Held in a local because compared takes a pointer to a Json.
        const Json old_json = old ? Json(*old) : Json();
        values.push_back(compared(Json(after[i]), old ? &old_json : nullptr));
    }
    any = any || !after.empty();
    return values;
}

// Throws use the first `count` names of the same field table as hitboxes. The power rating is no
// entry of that table, so its label is added at the end.
Json labels(std::size_t count, bool power_rating) {
    Json list = Json::array();
    for (std::size_t i = 0; i < count; ++i) list.push_back(log_label(kHitboxLogFields[i]));
    if (power_rating) list.push_back("Power Rating");
    return list;
}

std::size_t count_changed(const Json& value) {
    // A change is known by its shape alone, two elements with a scalar first: [14, 12] counts, a
    // bare 14 does not. The values themselves must therefore not be pairs of scalars.
    if (value.is_array() && value.size() == 2 && !value[0].is_array() && !value[0].is_object()) return 1;
    return 0;
}

}  // namespace

// Each distinct tag list once; records refer to it by number, which keeps the page small (a
// move's hitboxes mostly share one list).
std::size_t FighterChanges::TagLists::ContentHash::operator()(List list) const {
    // The keys are pointers, so the hash is taken over the strings: equal lists at different
    // addresses must hash alike to agree with SameContent.
    std::size_t hash = list->size();
    for (const std::string& tag : *list) hash = hash * 31 + std::hash<std::string>{}(tag);
    return hash;
}

std::size_t FighterChanges::TagLists::index(const std::vector<std::string>& tags) {
    // The proposed number is the next free position in lists_, and is used only when the content
    // is new. The lists A, B, A get 0, 1, 0. The map keeps the address of `tags`, so the list must
    // stay in place as long as this object is used.
    const auto [at, added] = indices_.try_emplace(&tags, lists_.size());
    if (added) lists_.push_back(&tags);
    return at->second;
}

void FighterChanges::TagLists::write(JsonWriter& json) const {
    json.open_array();
    for (const List list : lists_) json.text_list(*list);
    json.close();
}

// Builds one fighter and numbers its tag lists as a side effect. Where the source lacks the
// fighter, `before` is null and each value is paired with null.
Json FighterChanges::fighter_entry(std::size_t fighter) {
    const FighterValues& after = result_[fighter];
    const FighterValues* before = at(&source_, fighter);
    Json attributes = Json::array();
    for (std::size_t i = 0; i < after.attributes.size(); ++i) {
        const AttributeValues& attribute = after.attributes[i];
        const AttributeValues* old = before ? at(&before->attributes, i) : nullptr;
        const Json old_value = old ? attribute_value_json(*old) : Json();
        attributes.push_back(
            Json::array({attribute.name, compared(attribute_value_json(attribute), old ? &old_value : nullptr),
                         tags_.index(attribute.tags), attribute.integer ? 0 : 1}));
    }
    Json moves = Json::array();
    for (std::size_t i = 0; i < after.moves.size(); ++i) {
        const MoveValues& move = after.moves[i];
        const MoveValues* old = before ? at(&before->moves, i) : nullptr;
        const Json old_speed = old ? frame_speed_json(old->frame_speed) : Json();
        const Json speed = compared(frame_speed_json(move.frame_speed), old ? &old_speed : nullptr);
        // compared gives an array when the speed differs or has no source, which is enough to keep
        // the move.
        bool any = speed.is_array();
        // fighter_changed_values reads these elements by position: speed at 3, hitboxes and throws
        // at 4 and 5, effects from 6 to 8. A change of the order here must be made there too.
        Json entry = Json::array({name_text(move.name), move.friendly_name, tags_.index(move.tags), speed});
        entry.push_back(records(move.hitboxes, old ? &old->hitboxes : nullptr, hitbox_values, tags_, any));
        entry.push_back(records(move.throws, old ? &old->throws : nullptr, throw_values, tags_, any));
        entry.push_back(effects(move.gfx, old ? &old->gfx : nullptr, any));
        entry.push_back(effects(move.sfx, old ? &old->sfx : nullptr, any));
        entry.push_back(effects(move.auras, old ? &old->auras : nullptr, any));
        // A move dropped here has already had its tags numbered, so its list stays in the table.
        if (any) moves.push_back(std::move(entry));
    }
    return Json{{"name", after.name}, {"attributes", std::move(attributes)}, {"moves", std::move(moves)}};
}

FighterChanges::FighterChanges(const std::vector<FighterValues>& source, const std::vector<FighterValues>& result)
    : source_(source), result_(result) {}

std::size_t FighterChanges::changed_value_count() const {
    std::size_t count = 0;
    for (const std::size_t changed : changed_) count += changed;
    return count;
}

void FighterChanges::write_fighters(JsonWriter& json, const StopCheck& stop) {
    json.open_array();
    for (std::size_t i = 0; i < result_.size(); ++i) {
        if (stop) stop();
        const Json entry = fighter_entry(i);
        // Adds one count per fighter to changed_, so a second call would append the counts again.
        changed_.push_back(fighter_changed_values(entry));
        json.value(entry);
    }
    json.close();
}

void FighterChanges::write_head(JsonWriter& json) const {
    json.open_object();
    json.key("hitbox");
    json.value(labels(std::size(kHitboxLogFields), true));
    json.key("throw");
    json.value(labels(kThrowLogFields, false));
    json.key("tags");
    tags_.write(json);
    json.key("fighters");
}

// Counts the pairs in a finished entry. The keys "attributes" and "moves" must exist, since
// reading a missing key of a const Json is undefined.
std::size_t fighter_changed_values(const Json& fighter) {
    std::size_t count = 0;
    for (const Json& attribute : fighter["attributes"]) count += count_changed(attribute[1]);
    for (const Json& move : fighter["moves"]) {
        count += count_changed(move[3]);
        for (const std::size_t group : {4u, 5u}) {
            // A record is [tags, values], and only its values are counted; a record without a
            // source counts once for each of them.
            for (const Json& record : move[group]) {
                for (const Json& value : record[1]) count += count_changed(value);
            }
        }
        // Effects carry no tags, so their values stand directly in the list.
        for (const std::size_t group : {6u, 7u, 8u}) {
            for (const Json& value : move[group]) count += count_changed(value);
        }
    }
    return count;
}

}  // namespace pebble
