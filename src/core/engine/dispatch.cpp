/*
 * Decides by a command's first key phrase how it is checked, applied, explained and counted.
 * dispatch_row walks the table from the top and returns the first row that fits; callers then work
 * through that row's function references. The checks have to pass before a change is applied,
 * because several apply functions index the second key phrase or the first number without testing.
 * Rows that select records return a CommandReach, which may be empty; the others return nothing at
 * all, and that difference keeps a command that always acts from being taken for one that selected
 * nothing.
 */
#include "engine/dispatch.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/animation_change.hpp"
#include "engine/command_reach.hpp"
#include "engine/command_targets.hpp"
#include "engine/common_change.hpp"
#include "engine/effects.hpp"
#include "engine/fighter_changes.hpp"
#include "engine/key_phrases.hpp"
#include "engine/normalize.hpp"
#include "engine/record_selection.hpp"
#include "engine/value_check.hpp"
#include "engine/word_check.hpp"
#include "events/event_registry.hpp"
#include "events/hitbox.hpp"
#include "events/hitbox_shuffle.hpp"
#include "events/model_tags.hpp"
#include "events/throw_event.hpp"
#include "fighters/fighter.hpp"
#include "gecko/gecko_patcher.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string quoted_list(const std::vector<std::string>& words) {
    std::string text;
    // The separator goes in front of every word but the first. An empty list gives an empty text,
    // so tags_text tests for that case itself.
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + quoted(word);
    return text;
}

std::string tags_text(const std::vector<std::string>& tags) {
    return tags.empty() ? "any tags" : "tags " + quoted_list(tags);
}

// Parts that rows share.
void nothing_to_check(const Command&) {}
// For rows whose description needs no detail from the command: the row is looked up again, as the
// function gets only the command.
std::string row_target(const Command& command) { return std::string(dispatch_row(command).target); }
// Returns no reach rather than an empty one, since an empty reach makes why_nothing_selected ask
// the row for a reason.
std::optional<CommandReach> always_acts(const Command&, std::vector<Fighter>&, const EventRegistry&) {
    return std::nullopt;
}
std::optional<std::string> no_reason(const Command&) { return std::nullopt; }

// Hitbox normalization.
std::optional<CommandReach> apply_normalize(const Command&, CommandTargets& targets, SelectionCache&) {
    normalize_hitboxes(targets.fighters);
    return std::nullopt;
}

// Animation speed.
std::optional<CommandReach> apply_animation(const Command& command, CommandTargets& targets, SelectionCache&) {
    return animation_change(command, targets.fighters, targets.random);
}
std::string animation_acts_on(const Command& command) {
    return "the animation speed of every fighter's subactions with " + tags_text(animation_tags(command)) +
           " and no subroutine or goto events";
}
std::optional<CommandReach> animation_reach(const Command& command, std::vector<Fighter>& fighters,
                                            const EventRegistry&) {
    CommandReach reach;
    const std::vector<std::string> tags = animation_tags(command);
    for (const Fighter& fighter : fighters) {
        // The predicate is animates(), which also holds the rule about subroutine and goto events.
        // A fighter counts once however many subactions fit: three fighters with 3, 0 and 2
        // fitting subactions give 5 subactions and 2 fighters.
        const auto count = static_cast<std::size_t>(
            std::count_if(fighter.subactions.begin(), fighter.subactions.end(),
                          [&](const Subaction& subaction) { return animates(subaction, tags); }));
        reach.subactions += count;
        if (count > 0) ++reach.fighters;
    }
    return reach;
}
std::optional<std::string> why_no_animation(const Command& command) {
    const std::vector<std::string> tags = animation_tags(command);
    return "no subaction without subroutine or goto events has " +
           (tags.empty() ? std::string("any tags") : "the tags " + quoted_list(tags));
}

// Gecko codes.
void check_gecko(const Command& command) { check_gecko_code(command.key_phrases[1], std::nullopt); }
std::optional<CommandReach> apply_gecko(const Command& command, CommandTargets& targets, SelectionCache&) {
    // Both pointers are null by default in CommandTargets, so a run without an image to patch ends
    // in an Error here instead of a null dereference.
    if (!targets.disc || !targets.free_space) throw Error("there is no executable to patch");
    WrittenGeckoCode written = activate_gecko_code(command.key_phrases[1], *targets.disc, *targets.free_space);
    // The list is optional, and the record is moved into it last because nothing here needs it
    // afterwards.
    if (targets.gecko_codes) targets.gecko_codes->push_back(std::move(written));
    return std::nullopt;
}

// Common constants.
void check_common(const Command& command) {
    const std::string name = common_constant_name(command);
    const std::optional<CommonConstant> constant = find_common_constant(name);
    // The name is settled here, before any image is changed; common_change looks it up again and
    // throws a shorter Error if it is missing. The values can only be checked afterwards, as they
    // depend on which constant it is.
    if (!constant) {
        throw Error("there is no common constant named \"" + name + "\"; did you mean \"" +
                    nearest_common_constant(name) + "\"?");
    }
    check_common_values(command, *constant);
}
std::optional<CommandReach> apply_common(const Command& command, CommandTargets& targets, SelectionCache&) {
    common_change(command, targets.common, targets.random);
    return std::nullopt;
}
std::string common_acts_on(const Command& command) { return "the common constant " + common_constant_name(command); }

// Hitbox exclusion.
std::optional<CommandReach> apply_exclude(const Command& command, CommandTargets& targets, SelectionCache&) {
    // The count comes from the exclusion itself. Only hitboxes is set, because the global list is
    // walked without regard to which fighter a hitbox belongs to.
    CommandReach excluded;
    excluded.hitboxes = exclude_hitboxes(targets.events.all_hitboxes, command.key_phrases[1]);
    return excluded;
}
std::optional<CommandReach> exclude_reach(const Command& command, std::vector<Fighter>&, const EventRegistry& events) {
    CommandReach reach;
    // Tests the same second key phrase against the same list as apply_exclude, but only counts.
    // The row requires a second key phrase, so the index holds for a checked command.
    reach.hitboxes = static_cast<std::size_t>(
        std::count_if(events.all_hitboxes.begin(), events.all_hitboxes.end(),
                      [&](const auto& hitbox) { return hitbox->check_tags(command.key_phrases[1]); }));
    return reach;
}
std::optional<std::string> why_no_exclusion(const Command& command) {
    return "no hitbox has a tag inside " + quoted(command.key_phrases[1]);
}

// The shuffles and effect randomizers (effects.hpp).
void check_effect_chances(const Command& command) {
    // Each matching effect takes the first number as its chance, so apply_effects may read
    // parameters[0] once this has passed. With no matching effect neither loop runs its body, and
    // the number is not missed.
    for (const EffectRow* effect : effects_of(command)) {
        if (command.parameters.empty()) throw Error(std::string(effect->name) + " needs a number (its chance)");
    }
}
std::optional<CommandReach> apply_effects(const Command& command, CommandTargets& targets, SelectionCache&) {
    // One command can start several effects, all with the same chance. They run in the order of
    // the effect table, not of the words in the phrase, and share one generator, so that order
    // decides which draws each gets.
    for (const EffectRow* effect : effects_of(command)) effect->run(command.parameters[0].as_double(), targets);
    return std::nullopt;
}
std::string effects_acts_on(const Command& command) {
    // effects_of reads the second key phrase with at(1), which throws when there is none. Such a
    // command is described by its row's target instead.
    if (command.key_phrases.size() < 2) return row_target(command);
    const std::vector<const EffectRow*> effects = effects_of(command);
    if (effects.empty()) return "nothing (no shuffle or randomizer matches " + quoted(command.key_phrases[1]) + ")";
    std::string text;
    for (const EffectRow* effect : effects) text += (text.empty() ? "" : ", ") + std::string(effect->name);
    return text;
}

// Fighters' hitboxes, throws and attributes.
std::string fighter_acts_on(const Command& command, const std::string& who) {
    const std::string& property = command.key_phrases[command.property_index];
    const std::string tags = tags_text(get_tag_keys(command));
    // A property known to either kind of record is enough for this wording, even if the other kind
    // lacks the field.
    if (bits::find_field(kHitboxFields, property) || bits::find_field(kThrowFields, property)) {
        return who + ": hitboxes and throws with " + tags + " change their field " + quoted(property) +
               "; attributes with those tags change their value";
    }
    return who + ": attributes with " + tags + " change their value; " + quoted(property) +
           " is no field of a hitbox or throw, so a hitbox or throw with those tags is refused";
}
std::string one_fighter_name(const Command& command) {
    // The name comes from the roster, not from the loaded fighters, so a command can be described
    // without an image.
    return std::string(roster_fighter(command.key_phrases.front()).value_or("no fighter"));
}

// A command that names a hitbox or a throw but a property neither has: its property word was
// taken as one more tag, so the command asks for records no kind can be.
bool names_a_missing_field(const Command& command, const std::vector<std::string>& tags) {
    const std::string& property = command.key_phrases[command.property_index];
    const bool record_kind = std::any_of(tags.begin(), tags.end(), [](const std::string& tag) {
        return tag == model_tags::kHitbox || tag == model_tags::kThrow || tag == model_tags::kProjectile;
    });
    return record_kind && !bits::find_field(kHitboxFields, property) && !bits::find_field(kThrowFields, property);
}
std::string why_no_fighter_records(const Command& command, const std::string& whose) {
    const std::vector<std::string> tags = get_tag_keys(command);
    // Tested first because it is the more exact reason: listing the tags would show the property
    // word as just one more tag and hide that no such field exists.
    if (names_a_missing_field(command, tags)) {
        return "no hitbox or throw has a field " + quoted(command.key_phrases[command.property_index]);
    }
    return "no hitbox, throw or attribute" + whose + " has the tags " + quoted_list(tags);
}

// Every fighter.
std::optional<CommandReach> apply_every_fighter(const Command& command, CommandTargets& targets,
                                                SelectionCache& selections) {
    // The only row that passes the SelectionCache on; the other apply functions leave it unused.
    return apply_changes_to_every_fighter(command, targets, selections);
}
std::string every_fighter_acts_on(const Command& command) { return fighter_acts_on(command, "every fighter"); }
std::optional<CommandReach> every_fighter_reach(const Command& command, std::vector<Fighter>& fighters,
                                                const EventRegistry&) {
    CommandReach reach;
    const std::vector<std::string> tags = get_tag_keys(command);
    // add() skips fighters in which nothing was selected, so the fighter count is of those
    // reached, not of those loaded. The vocabulary is built anew for each fighter, as a reach
    // function is given no cache.
    for (Fighter& fighter : fighters) reach.add(select_records(fighter, tags, TagVocabulary(fighter)));
    return reach;
}
std::optional<std::string> why_no_record(const Command& command) { return why_no_fighter_records(command, ""); }

// One fighter, named by the first key phrase.
std::optional<CommandReach> apply_one_fighter(const Command& command, CommandTargets& targets, SelectionCache&) {
    // The name check needs no image, so a fighter can be known and still not be among those
    // loaded. That is an Error in a run.
    Fighter* fighter = get_fighter(command.key_phrases.front(), targets.fighters);
    if (!fighter) throw Error("no loaded fighter matches " + quoted(command.key_phrases.front()));
    return apply_changes(*fighter, command, targets);
}
std::string one_fighter_acts_on(const Command& command) {
    return fighter_acts_on(
        command, one_fighter_name(command) + " (first key phrase " + quoted(command.key_phrases.front()) + ")");
}
std::optional<CommandReach> one_fighter_reach(const Command& command, std::vector<Fighter>& fighters,
                                              const EventRegistry&) {
    CommandReach reach;
    // Here a fighter that is not loaded leaves the reach empty instead of throwing, unlike
    // apply_one_fighter.
    if (Fighter* fighter = get_fighter(command.key_phrases.front(), fighters)) {
        reach.add(select_records(*fighter, get_tag_keys(command), TagVocabulary(*fighter)));
    }
    return reach;
}
std::optional<std::string> why_no_record_of_fighter(const Command& command) {
    return why_no_fighter_records(command, " of " + one_fighter_name(command));
}

// A normalize command's other words are not read; a Gecko code is checked as a code; check_common
// names a common constant that does not exist, with the nearest one.
constexpr DispatchRow kDispatchRows[] = {
    {Match::is, "normalize", Action::normalize, "hitbox normalization", false, 0, nothing_to_check, nothing_to_check,
     apply_normalize, row_target, always_acts, no_reason},
    {Match::is, "animation", Action::animation, "animation speed", false, 2, check_animation_words,
     check_animation_numbers, apply_animation, animation_acts_on, animation_reach, why_no_animation},
    {Match::contains, "gecko", Action::gecko, "Gecko code patching", true, 0, nothing_to_check, check_gecko,
     apply_gecko, row_target, always_acts, no_reason},
    {Match::contains, "common", Action::common, "the common constants", false, 2, nothing_to_check, check_common,
     apply_common, common_acts_on, always_acts, no_reason},
    {Match::contains, "exclude", Action::exclude, "hitbox exclusion", true, 0, check_exclusion_words, nothing_to_check,
     apply_exclude, row_target, exclude_reach, why_no_exclusion},
    {Match::contains, "shuffle", Action::shuffle, "the shuffles", true, 1, check_effect_words, check_effect_chances,
     apply_effects, effects_acts_on, always_acts, no_reason},
    {Match::contains, "random", Action::random, "the effect randomizers", true, 1, check_effect_words,
     check_effect_chances, apply_effects, effects_acts_on, always_acts, no_reason},
    {Match::not_fighter_key, "", Action::every_fighter, "every fighter", false, 2, check_fighter_words,
     check_fighter_values, apply_every_fighter, every_fighter_acts_on, every_fighter_reach, why_no_record},
    {Match::fighter_key, "", Action::one_fighter, "one fighter", false, 2, check_fighter_words, check_fighter_values,
     apply_one_fighter, one_fighter_acts_on, one_fighter_reach, why_no_record_of_fighter},
};

// An `is` row takes the whole phrase only: "normalized" does not fit the normalize row and falls
// through to the fighter rows. A `contains` row takes the word anywhere, so "uncommon" goes to the
// common constants. The two fighter cases are each other's opposite, which leaves no phrase
// without a row.
bool row_fits(const DispatchRow& row, std::string_view first) {
    switch (row.match) {
        case Match::is: return first == row.word;
        case Match::contains: return contains(first, row.word);
        case Match::not_fighter_key: return !fighter_key(first);
        case Match::fighter_key: return fighter_key(first);
    }
    return false;
}

}  // namespace

// constinit makes the compiler refuse a span that would need setting up at run time, so the table
// can be used from other files' static initializers.
constinit const std::span<const DispatchRow> kDispatch = kDispatchRows;

const DispatchRow& dispatch_row(const Command& command) {
    // The command must have at least one key phrase: front() of an empty vector is undefined. The
    // view points into the command, which outlives the loop.
    const std::string_view first = command.key_phrases.front();
    for (const DispatchRow& row : kDispatch)
        if (row_fits(row, first)) return row;
    return kDispatch.back();  // unreachable: the last two rows cover every phrase
}

}  // namespace pebble
