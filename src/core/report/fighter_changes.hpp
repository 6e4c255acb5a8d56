#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "report/fighter_values.hpp"
#include "util/json_dump.hpp"
#include "util/stop_check.hpp"

namespace pebble {

// The fighters' values as the spoiler page's script reads them, each value in the log's form:
// a value that differs from the source's is [new, source], any other is the bare value, so the
// page marks as changed exactly what the log would show changed. Records pair by their places
// (fighter, move and record index); a place the source lacks counts as changed. Tag lists are
// numbers into "tags", which holds each distinct list once. Moves with no record, no effect and
// an unchanged speed are left out: there is nothing to show for them.
//
// {"hitbox": [labels], "throw": [labels], "tags": [[...], ...],
//  "fighters": [{"name": ..., "attributes": [[name, value, tags, 1 for a real], ...],
//                "moves": [[name, friendly name, tags, speed, hitboxes, throws, gfx, sfx, auras], ...]}]}
// where hitboxes and throws are [[tags, [value, ...]], ...] and gfx, sfx, auras [value, ...].
//
// The data is made in two passes, one fighter at a time, so that it never exists whole: the
// first finds the tag lists and the counts of changed values (which the page shows before the
// data), the second writes the fighters.
class FighterChanges {
public:
    // Both lists must outlive the object. `stop` is called before each fighter.
    FighterChanges(const std::vector<FighterValues>& source, const std::vector<FighterValues>& result,
                   const StopCheck& stop = {});

    // How many values of each fighter of the result differ from the source's, in its order.
    const std::vector<std::size_t>& changed_values() const { return changed_; }
    std::size_t changed_value_count() const;

    // Writes the data as the next value of `json`; `stop` is called before each fighter.
    void write(JsonWriter& json, const StopCheck& stop = {});

private:
    // Each distinct tag list once, in the order first met; a list is kept as a pointer into the
    // result's values, so the lists are not copied.
    class TagLists {
    public:
        std::size_t index(const std::vector<std::string>& tags);
        void write(JsonWriter& json) const;

    private:
        using List = const std::vector<std::string>*;
        struct ContentHash {
            std::size_t operator()(List list) const;
        };
        struct SameContent {
            bool operator()(List a, List b) const { return *a == *b; }
        };
        std::unordered_map<List, std::size_t, ContentHash, SameContent> indices_;
        std::vector<List> lists_;
    };

    nlohmann::ordered_json fighter_entry(std::size_t fighter);

    const std::vector<FighterValues>& source_;
    const std::vector<FighterValues>& result_;
    TagLists tags_;
    std::vector<std::size_t> changed_;
};

// How many values of one fighter of the data differ from the source's.
std::size_t fighter_changed_values(const nlohmann::ordered_json& fighter);

}  // namespace pebble
