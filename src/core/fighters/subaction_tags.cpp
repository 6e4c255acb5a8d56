// Friendly names and move tags of a fighter's subactions, hitboxes and throws.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "events/field_lookup.hpp"
#include "events/model_tags.hpp"
#include "fighters/common_subactions.hpp"
#include "fighters/fighter.hpp"
#include "util/error.hpp"

namespace pebble {

namespace {

using namespace model_tags;

// Counted from 0 and inclusive: subaction 258 gets the special tag, 257 does not.
constexpr std::size_t kFirstSpecialSubaction = 258;
// Hitbox events that follow one another directly (20 bytes apart) form one hit.
constexpr std::int64_t kSameHitDistance = 20;
constexpr bits::Field kAngle = field_of(kHitboxFields, "angle");
constexpr bits::Field kSetKnockbackField = field_of(kHitboxFields, "setkb");
constexpr bits::Field kDamage = field_of(kHitboxFields, "damage");
constexpr bits::Field kBase = field_of(kHitboxFields, "base");

// Empty entries in a row's tags are skipped, so no record ever gets an empty tag from the move
// table.
std::vector<std::string> tag_list(std::span<const std::string_view> tags) {
    std::vector<std::string> list;
    for (std::string_view tag : tags)
        if (!tag.empty()) list.emplace_back(tag);
    return list;
}

// Signed, so the difference of two offsets can turn negative instead of wrapping round to a huge
// distance.
std::int64_t offset_of(const Hitbox& hitbox) { return hitbox.offset; }

// Walks the hitboxes in list order and gives each a number within its hit and the number of that
// hit. With offsets 100, 120 and 200, the first two are 20 apart and share the first hit; the jump
// of 80 opens the second hit, where the hitbox number starts over.
void number_hits_and_tag_angles(Subaction& subaction) {
    int counter = kHitboxNumber.first;
    int hit = kHitNumber.first;
    std::int64_t previous = 0;
    for (const auto& hitbox : subaction.hitboxes) {
        // A previous offset of 0 means no hitbox has been seen yet. Without that test the first
        // hitbox, far from 0, would already count as the second hit.
        if (offset_of(*hitbox) - previous > kSameHitDistance && previous > 0) {
            counter = kHitboxNumber.first;
            ++hit;
            // tag_subactions reads this afterwards to decide whether the hitboxes must be split.
            subaction.multiple_hits = true;
        }
        previous = offset_of(*hitbox);
        hitbox->add_tags({std::string(kHitboxNumber.prefix) + std::to_string(counter),
                          std::string(kHitNumber.prefix) + std::to_string(hit)});
        ++counter;
    }
    for (const auto& hitbox : subaction.hitboxes) {
        const std::uint64_t angle = hitbox->get(kAngle);
        // Meteor covers 260 to 280 with both ends; spike takes the whole degrees beside it, 231 to
        // 259 and 281 to 309. An angle of 230 or 310 gets neither, so the two tags never meet on
        // one hitbox.
        if (angle >= 260 && angle <= 280) hitbox->add_tags({std::string(kMeteor)});
        if ((angle > 280 && angle < 310) || (angle > 230 && angle < 260)) hitbox->add_tags({std::string(kSpike)});
        if (angle == 361) hitbox->add_tags({std::string(kSakurai)});
        if (hitbox->get(kSetKnockbackField) > 0) hitbox->add_tags({std::string(kSetKnockback)});
    }
}

using Group = std::vector<std::shared_ptr<Hitbox>>;

// Uses the same distance rule as the numbering, so groups and hit numbers must be changed
// together. The groups share the hitbox objects, so a tag added through a group reaches the
// subaction's own hitbox.
std::vector<Group> split_into_hits(const Group& hitboxes) {
    std::vector<Group> hits;
    std::int64_t previous = 0;
    for (const auto& hitbox : hitboxes) {
        if (hits.empty() || offset_of(*hitbox) - previous > kSameHitDistance) hits.emplace_back();
        hits.back().push_back(hitbox);
        previous = offset_of(*hitbox);
    }
    return hits;
}

void tag_once(Hitbox& hitbox, std::string_view tag) {
    if (!hitbox.check_tags(tag)) hitbox.add_tags({std::string(tag)});
}

// Marks the highest and lowest values of one property within a hit, provided they are at least 3
// apart. Damages 12, 12 and 9 give two sweetspots and a sourspot; 12 and 10 give nothing, and a
// value in between stays unmarked. The group must not be empty, since both extremes are
// dereferenced.
void tag_spots(const Group& group, const bits::Field& property) {
    std::vector<std::uint64_t> values;
    for (const auto& hitbox : group) values.push_back(hitbox->get(property));
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    if (*low == *high || *high - *low < 3) return;
    tag_once(*group[static_cast<std::size_t>(high - values.begin())], kSweetspot);
    tag_once(*group[static_cast<std::size_t>(low - values.begin())], kSourspot);
    // minmax_element yields just one position for each extreme; this pass brings in the hitboxes
    // that tie with them.
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (values[i] == *high) tag_once(*group[i], kSweetspot);
        if (values[i] == *low) tag_once(*group[i], kSourspot);
    }
}

// The two properties are judged separately, so a hitbox with the most damage and the least base
// can carry both tags.
void tag_sweetspots(const Group& group) {
    tag_spots(group, kDamage);
    tag_spots(group, kBase);
}

void tag_all(const Group& group, std::initializer_list<std::string_view> tags) {
    for (const auto& hitbox : group) hitbox->add_tags({tags.begin(), tags.end()});
}

// Applies to moves of exactly two hits and compares the damage of each hit's first hitbox. With 14
// then 9 the first is the early, strong hit and the second the late, weak one. Equal damage leaves
// both untagged.
void tag_strong_hits(const std::vector<Group>& hits) {
    if (hits.size() != 2) return;
    const std::uint64_t first = hits[0].front()->get(kDamage);
    const std::uint64_t second = hits[1].front()->get(kDamage);
    if (second < first) {
        tag_all(hits[1], {kLateHit, kWeakHit, kSecondHit});
        tag_all(hits[0], {kEarlyHit, kStrongHit, kFirstHit});
    } else if (second > first) {
        // A move that grows stronger gets no early or late tag, only strength and order.
        tag_all(hits[1], {kStrongHit, kSecondHit});
        tag_all(hits[0], {kWeakHit, kFirstHit});
    }
}

}  // namespace

Subaction& Fighter::subaction_at(std::size_t index) {
    if (index >= subactions.size())
        throw Error(dat_file->file_name() + ": subaction " + std::to_string(index) + " is named, but the table has " +
                    std::to_string(subactions.size()) + " entries");
    return subactions[index];
}

// Has to run before tag_subactions, which turns the friendly name into a tag.
void Fighter::name_subactions() {
    for (const CommonSubactionName& common : kCommonSubactionNames)
        subaction_at(common.index).friendly_name = common.name;
}

// The passes build on each other, so their order matters. Tags are appended, so a second call
// would list them twice.
void Fighter::tag_subactions() {
    for (const MoveTags& row : kMoveTags) {
        Subaction& subaction = subaction_at(row.index);
        const std::vector<std::string> tags = tag_list(row.tags);
        if (row.target == MoveTagTarget::hitboxes)
            subaction.add_hitbox_tags(tags);
        else
            subaction.add_throw_tags(tags);
    }

    const std::string fighter_tag = compact_tag(name);
    for (Subaction& subaction : subactions) {
        subaction.tags.push_back(compact_tag(subaction.friendly_name));
        subaction.tags.push_back(fighter_tag);
        // The first hitbox stands for all of them. Copying before the numbering below keeps hit
        // numbers, angle tags and spot tags off the subaction itself.
        if (!subaction.hitboxes.empty())
            std::copy(subaction.hitboxes.front()->tags.begin(), subaction.hitboxes.front()->tags.end(),
                      std::back_inserter(subaction.tags));
        if (!subaction.throws.empty())
            std::copy(subaction.throws.front()->tags.begin(), subaction.throws.front()->tags.end(),
                      std::back_inserter(subaction.tags));
        if (subaction.index >= kFirstSpecialSubaction) subaction.tags.emplace_back(kSpecialSubaction);
    }

    for (Subaction& subaction : subactions) number_hits_and_tag_angles(subaction);

    for (Subaction& subaction : subactions) {
        if (subaction.hitboxes.empty()) continue;
        if (!subaction.multiple_hits) {
            tag_sweetspots(subaction.hitboxes);
            continue;
        }
        const std::vector<Group> hits = split_into_hits(subaction.hitboxes);
        for (const Group& hit : hits) tag_sweetspots(hit);
        tag_strong_hits(hits);
    }
}

}  // namespace pebble
