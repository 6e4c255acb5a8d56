/*
 * Builds the player's view of the command language's vocabulary, one group per kind of word.
 * list_words asks word_kinds for the full set, which gathers each list from the program's own
 * tables, and then lays out the chosen kinds with append_kind. Nothing is cached, so a call
 * rebuilds the lists, and the words keep the order of the tables they come from. A requested kind
 * that matches no name ends in an Error instead of empty text.
 */
#include "engine/word_listing.hpp"

#include <algorithm>
#include <iterator>

#include "archive/pl_common.hpp"
#include "engine/dispatch.hpp"
#include "engine/effects.hpp"
#include "engine/expansions.hpp"
#include "engine/parser.hpp"
#include "engine/word_check.hpp"
#include "events/elements.hpp"
#include "events/hitbox.hpp"
#include "events/throw_event.hpp"
#include "fighters/loader_tags.hpp"
#include "fighters/roster.hpp"
#include "util/error.hpp"
#include "util/nearest_word.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

// Counts the two-space indent but not the newline. Only the word lines are wrapped to it; a kind's
// heading stays on one line whatever its length.
constexpr std::size_t kLineWidth = 100;

// The search is linear and keeps the first occurrence, so the list stays in table order where
// sorting to remove duplicates would lose it.
void add(std::vector<std::string>& words, std::string word) {
    if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
}

// Attribute names have a kind of their own, so a known tag that is also in `attributes` is left
// out here and does not show up twice in the full listing.
std::vector<std::string> record_tags(const std::vector<std::string>& attributes) {
    std::vector<std::string> tags;
    for (const std::string& tag : known_tags())
        if (std::find(attributes.begin(), attributes.end(), tag) == attributes.end()) tags.push_back(tag);
    // The examples skip the attribute test and always come after the known tags.
    for (std::string& example : numbered_tag_examples()) tags.push_back(std::move(example));
    return tags;
}

std::vector<std::string> property_words() {
    std::vector<std::string> words;
    for (const bits::Field& field : kHitboxFields) {
        // Fields are compared by name alone, since the same property may sit at a different
        // position in a throw record.
        const bool on_throws = std::any_of(std::begin(kThrowFields), std::end(kThrowFields),
                                           [&](const bits::Field& other) { return other.name == field.name; });
        words.push_back(std::string(field.name) + (on_throws ? "" : " (hitboxes only)"));
    }
    return words;
}

// Duplicates are judged on the finished text, word and target together, so one word that leads to
// two targets is listed once for each.
std::vector<std::string> key_words() {
    std::vector<std::string> words;
    // The empty word has to be tested before the target is joined on: add would see " (target)",
    // which is not empty, and keep it.
    for (const DispatchRow& row : kDispatch)
        if (!row.word.empty()) add(words, std::string(row.word) + " (" + std::string(row.target) + ")");
    for (const EffectRow& effect : kEffects)
        add(words, std::string(effect.second_contains) + " (" + std::string(effect.name) + ")");
    return words;
}

// Names are lower-cased before add compares them, so roster entries that differ only in case
// become one word.
std::vector<std::string> fighter_names() {
    std::vector<std::string> names;
    for (const RosterEntry& entry : kRoster) add(names, lower_case(entry.name));
    return names;
}

std::vector<std::string> constant_names() {
    std::vector<std::string> names;
    for (const CommonConstant& constant : kCommonConstants) names.emplace_back(constant.name);
    return names;
}

std::vector<std::string> item_names() {
    std::vector<std::string> names;
    for (const Expansion& expansion : kBuiltinExpansions) names.push_back("/" + std::string(expansion.name) + "/");
    return names;
}

// The number shown is the element's place in kElements, so the loop counts skipped elements too:
// "Hibernate = 7" is followed by "Grounded = 9", because number 8 is not written in commands.
std::vector<std::string> element_words() {
    std::vector<std::string> words;
    for (std::size_t number = 0; number < std::size(kElements); ++number) {
        if (kElements[number].written_in_commands)
            words.push_back(std::string(kElements[number].name) + " = " + std::to_string(number));
    }
    return words;
}

// Writes the heading, then fills lines greedily: a word goes on the current line while it fits,
// otherwise that line is flushed and the word starts the next one.
void append_kind(std::string& text, const WordKind& kind) {
    text += std::string(kind.name) + ": " + std::string(kind.about) + "\n";
    std::string line;
    for (const std::string& word : kind.words) {
        // The last word is recognised by its address, not its text, so an equal word earlier in
        // the list would still get its comma. The comma is part of the piece and so counts towards
        // the width.
        const std::string piece = word + (&word == &kind.words.back() ? "" : ",");
        // The 1 is the space before the piece. With 90 characters on the line, a 9-character piece
        // makes exactly 100 and stays, while a 10-character piece makes 101 and wraps. Testing for
        // an empty line first lets a piece wider than the limit take a line of its own without a
        // blank line before it.
        if (!line.empty() && line.size() + 1 + piece.size() > kLineWidth) {
            text += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "  " : " ") + piece;
    }
    // Flushes the last, partly filled line. A kind without words leaves `line` empty and prints
    // its heading alone.
    if (!line.empty()) text += line + "\n";
}

}  // namespace

std::vector<WordKind> word_kinds() {
    // Fetched once because two kinds depend on it: it is the whole of "attributes" and the filter
    // for "tags".
    const std::vector<std::string> attributes = attribute_name_tags();
    return {
        {"tags", "a command changes the hitboxes, throws and subactions that carry all its tag words",
         record_tags(attributes)},
        {"fighters", "a first key phrase inside a fighter's name sends the command to that fighter alone",
         fighter_names()},
        {"properties", "the last key phrase names the hitbox or throw field a command changes", property_words()},
        {"attributes", "attributes are selected by their name as a tag (the property word does not matter)",
         attributes},
        {"keywords", "a first key phrase that is or holds one of these sends the command elsewhere", key_words()},
        {"constants", "common_NAME changes one of the common constants", constant_names()},
        {"items", "/name/ stands for the built-in list of commands of that name", item_names()},
        {"elements", "written with a capital, each name anywhere in the commands becomes its number", element_words()},
    };
}

std::string list_words(const std::optional<std::string>& kind) {
    const std::vector<WordKind> kinds = word_kinds();
    std::string text;
    for (const WordKind& each : kinds) {
        // The name must match exactly, including case. Without a kind the condition holds for each
        // entry, so all of them are appended.
        if (!kind || *kind == each.name) append_kind(text, each);
    }
    // A matching kind writes at least its heading, so empty text means that nothing matched. That
    // can only happen when a kind was asked for, which is why `kind` can be dereferenced below.
    if (text.empty()) {
        std::vector<std::string> names;
        for (const WordKind& each : kinds) names.emplace_back(each.name);
        std::string all;
        for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
        throw Error("there is no kind of word \"" + printable(*kind) + "\"; did you mean \"" +
                    nearest_word(*kind, names) + "\"? The kinds: " + all);
    }
    return text;
}

}  // namespace pebble
