/*
 * Creates hitbox records, enters them in the registry and manages the tags by which commands
 * select them. The private constructor checks the length and sets the starting tags, and create is
 * the step that makes the record visible to the whole run. Field access by name goes through
 * kHitboxFields.
 */
#include "events/hitbox.hpp"

#include <algorithm>
#include <iterator>

#include "events/field_lookup.hpp"
#include "events/model_tags.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

constexpr bits::Field kElement = field_of(kHitboxFields, "element");
// Elements whose hitboxes the shuffles leave alone from the start.
constexpr std::uint64_t kExcludedElements[] = {8, 11};

}  // namespace

// The element is read once, here. Setting another element later neither adds nor removes the
// exclusion tag.
Hitbox::Hitbox(Bytes data, std::uint32_t offset) : EventRecord(sized(std::move(data), kSize, "Hitbox"), offset) {
    tags.emplace_back(model_tags::kHitbox);
    if (std::find(std::begin(kExcludedElements), std::end(kExcludedElements), read(kElement)) !=
        std::end(kExcludedElements))
        tags.emplace_back(model_tags::kExcludedElement);
}

std::shared_ptr<Hitbox> Hitbox::create(Bytes data, std::uint32_t offset, EventRegistry& registry) {
    // Plain `new` is needed because make_shared has no access to the private constructor.
    std::shared_ptr<Hitbox> hitbox(new Hitbox(std::move(data), offset));
    registry.all_hitboxes.push_back(hitbox);
    return hitbox;
}

bits::Field Hitbox::field(std::string_view name) { return field_named(kHitboxFields, name, "Hitbox"); }

// The tag is searched for inside the text, not the other way round: the tag "hitbox" matches the
// text "all hitboxes", but not "hit". A hitbox without tags matches nothing.
bool Hitbox::check_tags(std::string_view text) const {
    return std::any_of(tags.begin(), tags.end(),
                       [&](const std::string& tag) { return contains_ignoring_case(text, tag); });
}

// `new_tags` must not be this hitbox's own `tags`, because a vector cannot insert a range taken
// from itself.
void Hitbox::add_tags(const std::vector<std::string>& new_tags) {
    tags.insert(tags.end(), new_tags.begin(), new_tags.end());
}

}  // namespace pebble
