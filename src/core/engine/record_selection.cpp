/*
 * Finds the hitboxes, throws and attributes of a fighter that carry all of a command's tags.
 * TagVocabulary gathers the tags each kind of record uses, and select_records consults it to skip
 * kinds that cannot match before comparing record by record. SelectionCache keeps both results per
 * fighter, for one tag list at a time.
 */
#include "engine/record_selection.hpp"

#include <algorithm>

#include "engine/key_phrases.hpp"

namespace pebble {
namespace {

// A failed test proves that no record matches; a passed one does not prove a match, since the tags
// may sit on different records. An empty tag list passes.
bool may_select(const std::unordered_set<std::string_view>& vocabulary, const std::vector<std::string>& tags) {
    return std::all_of(tags.begin(), tags.end(), [&](const std::string& tag) { return vocabulary.contains(tag); });
}

}  // namespace

// The sets hold views into the records' own tag strings, so those must outlive the vocabulary
// unchanged.
TagVocabulary::TagVocabulary(const Fighter& fighter) {
    for (const auto& hitbox_record : fighter.projectile_hitboxes)
        hitbox.insert(hitbox_record->tags.begin(), hitbox_record->tags.end());
    for (const Subaction& subaction : fighter.subactions) {
        for (const auto& record : subaction.hitboxes) hitbox.insert(record->tags.begin(), record->tags.end());
        for (const auto& record : subaction.throws) throw_event.insert(record->tags.begin(), record->tags.end());
    }
    for (const Attribute& record : fighter.attributes) attribute.insert(record.tags.begin(), record.tags.end());
}

std::vector<SelectedRecord> select_records(Fighter& fighter, const std::vector<std::string>& tags,
                                           const TagVocabulary& vocabulary) {
    // The results point into the fighter and come in a fixed order: projectile hitboxes, each
    // subaction's hitboxes and then its throws, and last the attributes.
    std::vector<SelectedRecord> selected;
    const bool hitboxes = may_select(vocabulary.hitbox, tags);
    const bool throws = may_select(vocabulary.throw_event, tags);
    if (hitboxes) {
        for (const auto& hitbox : fighter.projectile_hitboxes)
            if (compare_tags(hitbox->tags, tags)) selected.emplace_back(hitbox.get());
    }
    if (hitboxes || throws) {
        for (Subaction& subaction : fighter.subactions) {
            if (hitboxes) {
                for (const auto& hitbox : subaction.hitboxes)
                    if (compare_tags(hitbox->tags, tags)) selected.emplace_back(hitbox.get());
            }
            if (throws) {
                for (const auto& throw_event : subaction.throws)
                    if (compare_tags(throw_event->tags, tags)) selected.emplace_back(throw_event.get());
            }
        }
    }
    if (may_select(vocabulary.attribute, tags)) {
        for (Attribute& attribute : fighter.attributes)
            if (compare_tags(attribute.tags, tags)) selected.emplace_back(&attribute);
    }
    return selected;
}

const std::vector<SelectedRecord>& SelectionCache::selected(std::size_t fighter_index, Fighter& fighter,
                                                            const std::vector<std::string>& tags) {
    if (tags_ != tags) {
        tags_ = tags;
        // The vocabularies stay, as they depend on the fighter and not on the tags asked for.
        for (PerFighter& known : fighters_) known.selected.reset();
    }
    // Growing may move the entries, so a reference returned earlier must not be kept across calls.
    if (fighters_.size() <= fighter_index) fighters_.resize(fighter_index + 1);
    PerFighter& known = fighters_[fighter_index];
    if (!known.vocabulary) known.vocabulary.emplace(fighter);
    if (!known.selected) known.selected = select_records(fighter, tags, *known.vocabulary);
    return *known.selected;
}

// Needed once a fighter's records or tags change, because the cached pointers and views would
// still refer to the old ones.
void SelectionCache::forget() {
    tags_.reset();
    fighters_.clear();
}

}  // namespace pebble
