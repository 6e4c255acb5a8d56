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
// The data is made in one pass, one fighter at a time, so that it never exists whole, and written
// in two parts that the page puts in order: the fighters first, which finds the tag lists and
// the counts of changed values as it goes (the page shows the counts before the data), then the
// members before them.
class FighterChanges {
public:
    // Both lists must outlive the object.
    FighterChanges(const std::vector<FighterValues>& source, const std::vector<FighterValues>& result);

    // Writes the value of "fighters" (an array) as the next value of `json`; `stop` is called
    // before each fighter.
    void write_fighters(JsonWriter& json, const StopCheck& stop = {});
    // After write_fighters: opens the data's object in `json` and writes its members up to the
    // key "fighters", whose value and the object's end follow it.
    void write_head(JsonWriter& json) const;

    // After write_fighters: how many values of each fighter of the result differ from the
    // source's, in its order.
    const std::vector<std::size_t>& changed_values() const { return changed_; }
    std::size_t changed_value_count() const;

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
