#include "engine/key_phrases.hpp"

#include <algorithm>
#include <array>
#include <iterator>

#include "events/hitbox.hpp"
#include "fighters/fighter.hpp"
#include "fighters/roster.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

// Size and first letter first: most tags differ there, and the full comparison is a call.
bool same_tag(const std::string& a, const std::string& b) {
    // The empty test must come before front(), which is undefined on an empty string; equal sizes
    // mean b needs no test of its own.
    return a.size() == b.size() && (a.empty() || (a.front() == b.front() && a == b));
}

// The roster's names as a phrase names a fighter: in lower case, without underscores. Made
// once: every command's every phrase is looked up in it.
const std::array<std::string, kRoster.size()>& roster_phrases() {
    static const std::array<std::string, kRoster.size()> names = [] {
        std::array<std::string, kRoster.size()> lower;
        for (std::size_t i = 0; i < kRoster.size(); ++i) {
            lower[i] = lower_case(kRoster[i].name);
            std::erase(lower[i], '_');
        }
        return lower;
    }();
    return names;
}

}  // namespace

bool fighter_key(std::string_view phrase) {
    return std::any_of(roster_phrases().begin(), roster_phrases().end(),
                       [&](const std::string& name) { return contains_ignoring_case(name, phrase); });
}

Fighter* get_fighter(std::string_view phrase, std::vector<Fighter>& fighters) {
    for (Fighter& fighter : fighters)
        if (contains_ignoring_case(fighter.name, phrase)) return &fighter;
    return nullptr;
}

std::optional<std::string_view> roster_fighter(std::string_view phrase) {
    const std::string lower = lower_case(phrase);
    for (const RosterEntry& entry : kRoster)
        if (contains(lower_case(entry.name), lower)) return entry.name;
    return std::nullopt;
}

bool property_key(std::string_view phrase) {
    if (phrase.empty()) return false;
    // The property words are the names of a hitbox's fields (all lower case); a throw has some of them.
    return std::any_of(std::begin(kHitboxFields), std::end(kHitboxFields),
                       [&](const bits::Field& field) { return contains_ignoring_case(field.name, phrase); });
}

std::vector<std::string> get_tag_keys(const Command& command) {
    std::vector<std::string> tags;
    for (const std::string& phrase : command.key_phrases)
        if (!fighter_key(phrase) && !property_key(phrase)) tags.push_back(phrase);
    return tags;
}

bool compare_tags(const std::vector<std::string>& object_tags, const std::vector<std::string>& tags) {
    // Order and repeats do not matter: a tag given twice finds the same object tag twice.
    return std::all_of(tags.begin(), tags.end(), [&](const std::string& tag) {
        return std::any_of(object_tags.begin(), object_tags.end(),
                           [&](const std::string& object_tag) { return same_tag(object_tag, tag); });
    });
}

std::string common_constant_name(const Command& command) {
    std::string name;
    bool first = true;
    for (const std::string& phrase : command.key_phrases) {
        if (contains(phrase, "common")) continue;
        if (!first) name += '_';
        name += phrase;
        first = false;
    }
    return name;
}

std::vector<std::string> animation_tags(const Command& command) {
    std::vector<std::string> tags;
    for (const std::string& phrase : command.key_phrases)
        if (!contains(phrase, "animation")) tags.push_back(phrase);
    return tags;
}

}  // namespace pebble
