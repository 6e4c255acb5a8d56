#include "engine/word_check.hpp"

#include <algorithm>

#include "archive/pl_common.hpp"
#include "engine/dispatch.hpp"
#include "engine/effects.hpp"
#include "engine/expansions.hpp"
#include "engine/key_phrases.hpp"
#include "engine/parser.hpp"
#include "events/hitbox.hpp"
#include "events/model_tags.hpp"
#include "fighters/attribute.hpp"
#include "fighters/common_attributes.hpp"
#include "fighters/common_subactions.hpp"
#include "fighters/descriptor_tables.hpp"
#include "fighters/roster.hpp"
#include "util/error.hpp"
#include "util/nearest_word.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

void add(std::vector<std::string>& words, std::string word) {
    if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
}

// Every tag a loaded fighter's records can carry, in the order the model gives them.
std::vector<std::string> model_tags_list() {
    std::vector<std::string> tags;
    for (std::string_view tag : model_tags::FIXED_TAGS) add(tags, std::string(tag));
    add(tags, compact_tag("Nameless"));  // the name a subaction keeps until a table names it
    for (const MoveTags& row : MOVE_TAGS)
        for (std::string_view tag : row.tags) add(tags, std::string(tag));
    for (const CommonSubactionName& common : COMMON_SUBACTION_NAMES) add(tags, compact_tag(common.name));
    for (const CommonAttribute& common : COMMON_ATTRIBUTES) {
        add(tags, compact_tag(common.name));
        for (std::string_view tag : common.extra_tags) add(tags, std::string(tag));
    }
    for (const RosterEntry& entry : ROSTER) {
        add(tags, compact_tag(entry.name));
        const DescriptorTables* tables = find_descriptor_tables(entry.descriptor);
        if (tables == nullptr) continue;
        for (const SubactionNameRange& range : tables->subaction_names) add(tags, compact_tag(range.name));
        for (const AttributeEntry& attribute : tables->special_attributes) add(tags, compact_tag(attribute.name));
        for (const auto& article : tables->article_attributes)
            for (const AttributeEntry& attribute : article) add(tags, compact_tag(attribute.name));
    }
    return tags;
}

// The tags the built-in expansions select by. A few of their commands name attributes no
// fighter has under that name; they select nothing, as the expansions always did, and their
// words stay known rather than failing every run that ticks the flag.
void add_expansion_tags(std::vector<std::string>& tags) {
    std::vector<std::string> names;
    for (const Expansion& expansion : BUILTIN_EXPANSIONS) names.emplace_back(expansion.name);
    for (const Flag& flag : parse_flags(standard(names)).flags) {
        const Action action = dispatch_row(flag).action;
        if (action != Action::every_fighter && action != Action::one_fighter) continue;
        for (std::string& tag : get_tag_keys(flag)) add(tags, std::move(tag));
    }
}

const std::vector<std::string>& tag_list() {
    static const std::vector<std::string> tags = [] {
        std::vector<std::string> list = model_tags_list();
        add_expansion_tags(list);
        return list;
    }();
    return tags;
}

bool numbered_tag(std::string_view phrase) {
    return std::any_of(std::begin(model_tags::NUMBERED_TAGS), std::end(model_tags::NUMBERED_TAGS),
                       [&](std::string_view prefix) {
                           if (!phrase.starts_with(prefix) || phrase.size() == prefix.size()) return false;
                           const std::string_view number = phrase.substr(prefix.size());
                           return number.find_first_not_of("0123456789") == std::string_view::npos;
                       });
}

Error matches_nothing(std::string_view phrase, std::span<const std::string> candidates) {
    std::string message = "\"" + shown_word(phrase) + "\" matches nothing";
    if (const std::string nearest = nearest_word(phrase, candidates); !nearest.empty()) {
        message += "; did you mean \"" + nearest + "\"?";
    }
    return Error(message);
}

void require_known(std::string_view phrase) {
    if (!known_phrase(phrase)) throw matches_nothing(phrase, command_vocabulary());
}

// Hitboxes are excluded when some tag of theirs lies inside the phrase ("fsmash" takes "smash").
void require_exclusion_tag(std::string_view phrase) {
    const std::string lower = lower_case(phrase);
    const bool some = std::any_of(tag_list().begin(), tag_list().end(),
                                  [&](const std::string& tag) { return contains(lower, lower_case(tag)); });
    if (!some) throw matches_nothing(phrase, tag_list());
}

void require_effect(const Flag& flag, Action action) {
    std::vector<std::string> words;
    for (const EffectRow& effect : EFFECTS)
        if (effect.row == action) add(words, std::string(effect.second_contains));
    const std::string& second = flag.key_phrases[1];
    if (std::none_of(words.begin(), words.end(), [&](const std::string& word) { return contains(second, word); })) {
        throw matches_nothing(second, words);
    }
    // A hitbox shuffle's third key phrase chooses between the two; any other word runs neither.
    if (action == Action::shuffle && contains(second, "hitboxes") && flag.key_phrases.size() >= 3 &&
        !contains(flag.key_phrases[2], "balanced")) {
        const std::vector<std::string> third = {"balanced"};
        throw matches_nothing(flag.key_phrases[2], third);
    }
}

std::vector<std::string> vocabulary() {
    std::vector<std::string> words;
    for (const bits::Field& field : HITBOX_FIELDS) add(words, std::string(field.name));
    for (const DispatchRow& row : DISPATCH) add(words, std::string(row.word));
    for (const EffectRow& effect : EFFECTS) add(words, std::string(effect.second_contains));
    for (const std::string& tag : tag_list()) add(words, tag);
    for (const RosterEntry& entry : ROSTER) add(words, lower_case(entry.name));
    return words;
}

}  // namespace

const std::vector<std::string>& command_vocabulary() {
    static const std::vector<std::string> words = vocabulary();
    return words;
}

bool known_phrase(std::string_view phrase) {
    return fighter_key(phrase) || property_key(phrase) || numbered_tag(phrase) ||
           std::find(tag_list().begin(), tag_list().end(), phrase) != tag_list().end();
}

void check_words(const Flag& flag) {
    const Action action = dispatch_row(flag).action;
    switch (action) {
        case Action::every_fighter:
        case Action::one_fighter:
            for (const std::string& tag : get_tag_keys(flag)) require_known(tag);
            return;
        case Action::animation:
            for (const std::string& tag : animation_tags(flag)) require_known(tag);
            return;
        case Action::exclude:
            if (flag.key_phrases.size() >= 2) require_exclusion_tag(flag.key_phrases[1]);
            return;
        case Action::shuffle:
        case Action::random:
            if (flag.key_phrases.size() >= 2) require_effect(flag, action);
            return;
        case Action::common:  // check_command names the constant that does not exist, and the nearest
        case Action::normalize:
        case Action::gecko: return;  // the rest of a normalize command is not read; a Gecko code is checked as a code
    }
}

std::string nearest_common_constant(std::string_view name) {
    std::vector<std::string> names;
    for (const CommonConstant& constant : COMMON_CONSTANTS) names.emplace_back(constant.name);
    return nearest_word(name, names);
}

void check_items(std::string_view commands) {
    std::vector<std::string> names;
    for (const Expansion& expansion : BUILTIN_EXPANSIONS) names.emplace_back(expansion.name);
    // As the expansion reads them: a last item without its closing slash is closed at the end.
    for (const std::string& item : get_all_substrings(std::string(commands) + " /", '/', '/')) {
        const std::string_view name = trimmed(item);
        if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
        const std::string nearest = nearest_word(name, names);
        throw Error("item /" + shown_word(item) + "/ matches nothing" +
                    (nearest.empty() ? "" : "; did you mean /" + nearest + "/?"));
    }
}

}  // namespace pebble
