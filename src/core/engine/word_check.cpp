#include "engine/word_check.hpp"

#include <algorithm>

#include "archive/pl_common.hpp"
#include "engine/dispatch.hpp"
#include "engine/effects.hpp"
#include "engine/expansions.hpp"
#include "engine/item_aliases.hpp"
#include "engine/key_phrases.hpp"
#include "engine/parser.hpp"
#include "events/hitbox.hpp"
#include "events/model_tags.hpp"
#include "fighters/loader_tags.hpp"
#include "fighters/roster.hpp"
#include "util/error.hpp"
#include "util/nearest_word.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

void add(std::vector<std::string>& words, std::string word) {
    if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
}

// The tags the built-in expansions select by. A few of their commands name attributes no
// fighter has under that name; they select nothing, as the expansions always did, and their
// words stay known rather than failing every run that ticks the flag.
void add_expansion_tags(std::vector<std::string>& tags) {
    std::vector<std::string> names;
    for (const Expansion& expansion : kBuiltinExpansions) names.emplace_back(expansion.name);
    for (const Command& command : parse_flags(standard(names)).commands) {
        const Action action = dispatch_row(command).action;
        if (action != Action::every_fighter && action != Action::one_fighter) continue;
        for (std::string& tag : get_tag_keys(command)) add(tags, std::move(tag));
    }
}

const std::vector<std::string>& tag_list() {
    static const std::vector<std::string> tags = [] {
        std::vector<std::string> list = loader_tags();
        add_expansion_tags(list);
        return list;
    }();
    return tags;
}

constexpr std::size_t kMostNumberDigits = 9;  // more than any script holds events

// The number the loader would write after a numbered tag's prefix: decimal, without a leading
// zero, not below the first number it gives.
bool carried_number(std::string_view digits, int first) {
    if (digits.empty() || digits.size() > kMostNumberDigits) return false;
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
    if (digits.size() > 1 && digits.front() == '0') return false;
    return std::stoi(std::string(digits)) >= first;
}

// A numbered tag of the model, exactly ("hit2", "hitbox0").
bool numbered_tag(std::string_view phrase) {
    return std::any_of(std::begin(model_tags::kNumberedTags), std::end(model_tags::kNumberedTags),
                       [&](const model_tags::NumberedTag& tag) {
                           return phrase.starts_with(tag.prefix) &&
                                  carried_number(phrase.substr(tag.prefix.size()), tag.first);
                       });
}

Error numbered_matches_nothing(std::string_view word) {
    std::string runs;
    for (const model_tags::NumberedTag& tag : model_tags::kNumberedTags) {
        if (!runs.empty()) runs += " and ";
        const std::string prefix(tag.prefix);
        runs += prefix + std::to_string(tag.first) + ", " + prefix + std::to_string(tag.first + 1) + ", ...";
    }
    return Error("\"" + std::string(word) + "\" matches nothing; numbered tags run " + runs +
                 ", without leading zeros");
}

struct NumberedWord {
    std::string word;
    bool carried;
};

// Every word inside the phrase (lower-cased) that is a numbered tag's prefix followed by digits,
// the digits taken as far as they go.
std::vector<NumberedWord> numbered_words(std::string_view phrase) {
    const std::string lower = lower_case(phrase);
    std::vector<NumberedWord> words;
    for (const model_tags::NumberedTag& tag : model_tags::kNumberedTags) {
        for (std::size_t at = lower.find(tag.prefix); at != std::string::npos; at = lower.find(tag.prefix, at + 1)) {
            const std::size_t digits_at = at + tag.prefix.size();
            const std::size_t digits_end = std::min(lower.find_first_not_of("0123456789", digits_at), lower.size());
            if (digits_end == digits_at) continue;
            words.push_back(
                {lower.substr(at, digits_end - at),
                 carried_number(std::string_view(lower).substr(digits_at, digits_end - digits_at), tag.first)});
        }
    }
    return words;
}

// A word that reads as a numbered tag but carries a number no record has ("hit0", "hit01",
// "hitbox00") is refused, rather than left to match whatever shorter tag lies inside it.
void require_carried_numbers(std::string_view phrase) {
    for (const NumberedWord& word : numbered_words(phrase))
        if (!word.carried) throw numbered_matches_nothing(word.word);
}

Error matches_nothing(std::string_view phrase, std::span<const std::string> candidates) {
    std::string message = "\"" + shown_word(phrase) + "\" matches nothing";
    if (const std::string nearest = nearest_word(phrase, candidates); !nearest.empty()) {
        message += "; did you mean \"" + nearest + "\"?";
    }
    return Error(message);
}

void require_known(std::string_view phrase) {
    if (known_phrase(phrase)) return;
    require_carried_numbers(phrase);
    throw matches_nothing(phrase, command_vocabulary());
}

// Hitboxes are excluded when some tag of theirs lies inside the phrase ("fsmash" takes "smash").
void require_exclusion_tag(std::string_view phrase) {
    require_carried_numbers(phrase);
    const std::string lower = lower_case(phrase);
    const bool some = std::any_of(tag_list().begin(), tag_list().end(),
                                  [&](const std::string& tag) { return contains(lower, lower_case(tag)); });
    if (!some && numbered_words(lower).empty()) throw matches_nothing(phrase, tag_list());
}

void require_effect(const Command& command, Action action) {
    std::vector<std::string> words;
    for (const EffectRow& effect : kEffects)
        if (effect.row == action) add(words, std::string(effect.second_contains));
    const std::string& second = command.key_phrases[1];
    if (std::none_of(words.begin(), words.end(), [&](const std::string& word) { return contains(second, word); })) {
        throw matches_nothing(second, words);
    }
    // A hitbox shuffle's third key phrase chooses between the two; any other word runs neither.
    if (action == Action::shuffle && contains(second, "hitboxes") && command.key_phrases.size() >= 3 &&
        !contains(command.key_phrases[2], "balanced")) {
        const std::vector<std::string> third = {"balanced"};
        throw matches_nothing(command.key_phrases[2], third);
    }
}

std::vector<std::string> vocabulary() {
    std::vector<std::string> words;
    for (const bits::Field& field : kHitboxFields) add(words, std::string(field.name));
    for (const DispatchRow& row : kDispatch) add(words, std::string(row.word));
    for (const EffectRow& effect : kEffects) add(words, std::string(effect.second_contains));
    for (const std::string& tag : tag_list()) add(words, tag);
    for (const RosterEntry& entry : kRoster) add(words, lower_case(entry.name));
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

void check_words(const Command& command) { dispatch_row(command).check_words(command); }

void check_fighter_words(const Command& command) {
    for (const std::string& tag : get_tag_keys(command)) require_known(tag);
}

void check_animation_words(const Command& command) {
    for (const std::string& tag : animation_tags(command)) require_known(tag);
}

void check_exclusion_words(const Command& command) {
    if (command.key_phrases.size() >= 2) require_exclusion_tag(command.key_phrases[1]);
}

void check_effect_words(const Command& command) {
    if (command.key_phrases.size() >= 2) require_effect(command, dispatch_row(command).action);
}

std::string nearest_common_constant(std::string_view name) {
    std::vector<std::string> names;
    for (const CommonConstant& constant : kCommonConstants) names.emplace_back(constant.name);
    return nearest_word(name, names);
}

void check_items(std::string_view commands) {
    std::vector<std::string> names;
    for (const Expansion& expansion : kBuiltinExpansions) names.emplace_back(expansion.name);
    // As the expansion reads them: a last item without its closing slash is closed at the end.
    for (const std::string& item : get_all_substrings(std::string(commands) + " /", '/', '/')) {
        const std::string_view name = trimmed(item);
        if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
        if (const std::string_view meant = alias_across(name, ItemSide::flagset); !meant.empty()) {
            throw Error("item /" + shown_word(item) + "/: that is a flagset item; in a command string write /" +
                        std::string(meant) + "/ (or use --flagset)");
        }
        throw Error("item /" + shown_word(item) + "/ matches nothing; did you mean /" +
                    suggested_item(name, names, ItemSide::command_string) + "/?");
    }
}

const std::vector<std::string>& known_tags() { return tag_list(); }

std::vector<std::string> numbered_tag_examples() {
    std::vector<std::string> examples;
    for (const model_tags::NumberedTag& tag : model_tags::kNumberedTags) {
        const std::string prefix(tag.prefix);
        examples.push_back(prefix + std::to_string(tag.first) + ", " + prefix + std::to_string(tag.first + 1) + ", …");
    }
    return examples;
}

}  // namespace pebble
