#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "fighters/fighter.hpp"

namespace pebble {

using SelectedRecord = std::variant<Hitbox*, Throw*, Attribute*>;

// Every tag some record of a kind in one fighter has: a command with a tag outside it selects no
// record of that kind, so that kind is not walked. The tags are the records' own: it lives no
// longer than they keep their tags (see SelectionCache).
struct TagVocabulary {
    std::unordered_set<std::string_view> hitbox;
    std::unordered_set<std::string_view> throw_event;
    std::unordered_set<std::string_view> attribute;

    explicit TagVocabulary(const Fighter& fighter);
};

// The records of `fighter` that `tags` select, in the order a command changes them (and draws
// for them): projectile hitboxes, each subaction's hitboxes then throws, attributes.
std::vector<SelectedRecord> select_records(Fighter& fighter, const std::vector<std::string>& tags,
                                           const TagVocabulary& vocabulary);

// Commands on every fighter mostly come in long runs with the same tags (an item's expansion),
// and changing values never changes a tag: the records such a run selects are found once, and
// each fighter's tag vocabulary once for every command until the next command that is not on
// every fighter. Such a command may add tags (exclusion) or move records, so it forgets both.
class SelectionCache {
public:
    const std::vector<SelectedRecord>& selected(std::size_t fighter_index, Fighter& fighter,
                                                const std::vector<std::string>& tags);
    void forget();

private:
    struct PerFighter {
        std::optional<TagVocabulary> vocabulary;
        std::optional<std::vector<SelectedRecord>> selected;
    };
    std::optional<std::vector<std::string>> tags_;
    std::vector<PerFighter> fighters_;
};

}  // namespace pebble
