#include "engine/application.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <variant>

#include "engine/effect_randomizers.hpp"
#include "engine/normalize.hpp"
#include "engine/value_check.hpp"
#include "engine/word_check.hpp"
#include "events/hitbox_shuffle.hpp"
#include "events/power_rating.hpp"
#include "fighters/roster.hpp"
#include "gecko/gecko_patcher.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

// Redraws allowed before an excluded value is taken anyway, with a warning.
constexpr int kRerollLimit = 1000;
constexpr const char* kTooManyRerolls = "Too many rerolls from $ (Excepts condition). Seed might crash";
constexpr double kSmallestScaled = 0.0001;
constexpr double kTwoTo63 = 9223372036854775808.0;

// What runs each shuffle and randomizer of EFFECTS, by its name; the first parameter is the chance.
struct EffectRunner {
    std::string_view name;
    void (*run)(double chance, CommandTargets& targets);
};
constexpr EffectRunner kEffectRunners[] = {
    {"the aura shuffle", [](double chance, CommandTargets& t) { shuffle_auras(t.events, chance, t.random); }},
    {"the aura randomizer", [](double chance, CommandTargets& t) { randomize_auras(t.events, chance, t.random); }},
    {"the sound randomizer",
     [](double chance, CommandTargets& t) { randomize_sfx(t.events, t.fighters, chance, t.random); }},
    {"the graphic randomizer", [](double chance, CommandTargets& t) { randomize_gfx(t.fighters, chance, t.random); }},
    {"the balanced hitbox shuffle",
     [](double chance, CommandTargets& t) { balanced_shuffle_all(t.events.all_hitboxes, chance, t.random); }},
    {"the unbalanced hitbox shuffle",
     [](double chance, CommandTargets& t) { unbalanced_shuffle_all(t.events.all_hitboxes, chance, t.random); }},
};

// Every row of EFFECTS has a runner; the error only guards the two tables drifting apart.
const EffectRunner& effect_runner(const EffectRow& effect) {
    for (const EffectRunner& runner : kEffectRunners)
        if (runner.name == effect.name) return runner;
    throw Error(std::string(effect.name) + " has no runner");
}

// The multiplier goes into the game as a single-precision float: a bound that overflows it, or
// that it would round to 0, cannot be stored.
void check_animation_multipliers(const Flag& flag) {
    for (std::size_t i = 0; i < std::min<std::size_t>(flag.parameters.size(), 2); ++i) {
        const double value = flag.parameters[i].as_double();
        const auto stored = static_cast<float>(value);
        if (!std::isfinite(stored) || (stored == 0 && value != 0)) {
            throw Error("the speed multiplier " + flag.parameters[i].text() + " does not fit a single-precision float");
        }
    }
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool row_fits(const DispatchRow& row, std::string_view first) {
    switch (row.match) {
        case Match::is: return first == row.word;
        case Match::contains: return contains(first, row.word);
        case Match::not_fighter_key: return !fighter_key(first);
        case Match::fighter_key: return fighter_key(first);
    }
    return false;
}

bool effect_fits(const EffectRow& effect, const Flag& flag) {
    if (!contains(flag.key_phrases.at(1), effect.second_contains)) return false;
    const bool has_third = flag.key_phrases.size() >= 3;
    switch (effect.third) {
        case ThirdKeyPhrase::any: return true;
        case ThirdKeyPhrase::absent: return !has_third;
        case ThirdKeyPhrase::balanced: return has_third && contains(flag.key_phrases[2], "balanced");
    }
    return false;
}

Number whole_number(double value, std::string_view what) {
    if (!std::isfinite(value) || value >= kTwoTo63 || value < -kTwoTo63) {
        throw Error(std::string(what) + " comes to " + Number::real(value).text() + ", too large to hold");
    }
    return Number::whole(static_cast<std::int64_t>(value));
}

std::int64_t draw_integer(const Flag& flag, Number low, Number high, CommandTargets& targets) {
    const auto excluded = [&](std::int64_t value) {
        return std::find(flag.excepts.begin(), flag.excepts.end(), value) != flag.excepts.end();
    };
    std::int64_t value = targets.random.integer_inclusive(low.as_whole(), high.as_whole());
    int rerolls = 0;
    while (excluded(value)) {
        value = targets.random.integer_inclusive(low.as_whole(), high.as_whole());
        if (++rerolls > kRerollLimit) {
            targets.messages(kTooManyRerolls);
            break;
        }
    }
    return value;
}

// Steps shared by hitboxes, throws and attributes: the conditions, the chance draw, then the new
// value, or nothing when the object keeps its value.
std::optional<Number> changed_value(Number value, const Flag& flag, bool attribute, CommandTargets& targets) {
    if (flag.greater_than && value <= Number::whole(*flag.greater_than)) return std::nullopt;
    if (flag.less_than && value >= Number::whole(*flag.less_than)) return std::nullopt;
    for (const std::int64_t number : flag.not_equals)
        if (value == Number::whole(number)) return std::nullopt;
    if (!flag.equals.empty() && std::none_of(flag.equals.begin(), flag.equals.end(),
                                             [&](std::int64_t number) { return value == Number::whole(number); })) {
        return std::nullopt;
    }
    // The draw says when the change does NOT happen, so a chance of c applies with (c + 1) / 101.
    if (flag.chance && targets.random.percent_chance(100 - static_cast<double>(*flag.chance))) return std::nullopt;

    const std::vector<Number>& parameters = flag.parameters;
    if (parameters.size() == 1) return parameters[0];
    if (parameters.empty()) return std::nullopt;
    const Number low = parameters[0];
    const Number high = parameters[1];
    if (flag.percents) return percent_range(value, low, high, targets.random);
    if (low.is_real() || high.is_real()) {
        if (!attribute) {
            throw Error("the range " + low.text() + ":" + high.text() + " is not of whole numbers");
        }
        return Number::real(targets.random.real_between(low.as_double(), high.as_double()));
    }
    return Number::whole(draw_integer(flag, low, high, targets));
}

Number current_value(double value, bool integer) {
    return integer ? Number::whole(static_cast<std::int64_t>(value)) : Number::real(value);
}

// What a command on fighters needs of its flag, worked out once for all fighters and objects.
// The field is looked up for each record kind at the first record of that kind the command
// reaches, so a name the kind lacks is an error only where such a record matches.
struct FighterCommand {
    explicit FighterCommand(const Flag& flag) : flag(flag), tags(get_tag_keys(flag)) {}

    template <typename Record>
    const bits::Field& field() {
        std::optional<bits::Field>& field = std::is_same_v<Record, Hitbox> ? hitbox_field : throw_field;
        if (!field) field = Record::field(flag.key_phrases[flag.property_index]);
        return *field;
    }

    const Flag& flag;
    const std::vector<std::string> tags;
    std::optional<bits::Field> hitbox_field;
    std::optional<bits::Field> throw_field;
};

template <typename Record>
void change_record(Record& record, FighterCommand& command, CommandTargets& targets) {
    const bits::Field& field = command.field<Record>();
    const auto current = Number::whole(static_cast<std::int64_t>(record.get(field)));
    const std::optional<Number> value = changed_value(current, command.flag, false, targets);
    if (!value) return;
    if (value->is_real()) {
        throw Error(std::string(record.class_name()) + " field " + std::string(field.name) +
                    " takes whole numbers, not " + value->text());
    }
    record.set(field, value->as_whole());
}

void attribute_changes(Attribute& attribute, const Flag& flag, CommandTargets& targets) {
    const std::optional<Number> value =
        changed_value(current_value(attribute.value(), attribute.integer), flag, true, targets);
    if (value) attribute.set_value(value->as_double());
}

using SelectedRecord = std::variant<Hitbox*, Throw*, Attribute*>;

// Every tag some record of a kind in one fighter has: a command with a tag outside it selects no
// record of that kind, so that kind is not walked.
struct TagVocabulary {
    std::unordered_set<std::string> hitbox;
    std::unordered_set<std::string> throw_event;
    std::unordered_set<std::string> attribute;

    explicit TagVocabulary(const Fighter& fighter) {
        for (const auto& hitbox_record : fighter.projectile_hitboxes)
            hitbox.insert(hitbox_record->tags.begin(), hitbox_record->tags.end());
        for (const Subaction& subaction : fighter.subactions) {
            for (const auto& record : subaction.hitboxes) hitbox.insert(record->tags.begin(), record->tags.end());
            for (const auto& record : subaction.throws) throw_event.insert(record->tags.begin(), record->tags.end());
        }
        for (const Attribute& record : fighter.attributes) attribute.insert(record.tags.begin(), record.tags.end());
    }
};

bool may_select(const std::unordered_set<std::string>& vocabulary, const std::vector<std::string>& tags) {
    return std::all_of(tags.begin(), tags.end(), [&](const std::string& tag) { return vocabulary.contains(tag); });
}

// The records of `fighter` that `tags` select, in the order a command changes them (and draws
// for them): projectile hitboxes, each subaction's hitboxes then throws, attributes.
std::vector<SelectedRecord> select_records(Fighter& fighter, const std::vector<std::string>& tags,
                                           const TagVocabulary& vocabulary) {
    std::vector<SelectedRecord> selected;
    const bool hitboxes = may_select(vocabulary.hitbox, tags);
    const bool throws = may_select(vocabulary.throw_event, tags);
    if (hitboxes) {
        for (const auto& hitbox : fighter.projectile_hitboxes)
            if (compare_tags(hitbox->tags, tags)) selected.emplace_back(hitbox.get());
    }
    if (hitboxes || throws) {
        for (Subaction& subaction : fighter.subactions) {
            if (hitboxes) {
                for (const auto& hitbox : subaction.hitboxes)
                    if (compare_tags(hitbox->tags, tags)) selected.emplace_back(hitbox.get());
            }
            if (throws) {
                for (const auto& throw_event : subaction.throws)
                    if (compare_tags(throw_event->tags, tags)) selected.emplace_back(throw_event.get());
            }
        }
    }
    if (may_select(vocabulary.attribute, tags)) {
        for (Attribute& attribute : fighter.attributes)
            if (compare_tags(attribute.tags, tags)) selected.emplace_back(&attribute);
    }
    return selected;
}

void apply_changes(Fighter& fighter, FighterCommand& command, const std::vector<SelectedRecord>& selected,
                   CommandTargets& targets) {
    with_context(fighter.name, [&] {
        for (const SelectedRecord& record : selected) {
            if (Hitbox* const* hitbox = std::get_if<Hitbox*>(&record)) {
                change_record(**hitbox, command, targets);
            } else if (Throw* const* throw_event = std::get_if<Throw*>(&record)) {
                change_record(**throw_event, command, targets);
            } else {
                attribute_changes(*std::get<Attribute*>(record), command.flag, targets);
            }
        }
    });
}

// Commands on every fighter mostly come in long runs with the same tags (an item's expansion),
// and changing values never changes a tag: the records such a run selects are found once, and
// each fighter's tag vocabulary once for every command until the next command that is not on
// every fighter. Such a command may add tags (exclusion) or move records, so it forgets both.
class SelectionCache {
public:
    const std::vector<SelectedRecord>& selected(std::size_t fighter_index, Fighter& fighter,
                                                const std::vector<std::string>& tags) {
        if (tags_ != tags) {
            tags_ = tags;
            for (PerFighter& known : fighters_) known.selected.reset();
        }
        if (fighters_.size() <= fighter_index) fighters_.resize(fighter_index + 1);
        PerFighter& known = fighters_[fighter_index];
        if (!known.vocabulary) known.vocabulary.emplace(fighter);
        if (!known.selected) known.selected = select_records(fighter, tags, *known.vocabulary);
        return *known.selected;
    }
    void forget() {
        tags_.reset();
        fighters_.clear();
    }

private:
    struct PerFighter {
        std::optional<TagVocabulary> vocabulary;
        std::optional<std::vector<SelectedRecord>> selected;
    };
    std::optional<std::vector<std::string>> tags_;
    std::vector<PerFighter> fighters_;
};

// Size and first letter first: most tags differ there, and the full comparison is a call.
bool same_tag(const std::string& a, const std::string& b) {
    return a.size() == b.size() && (a.empty() || (a.front() == b.front() && a == b));
}

// A draw for a common constant or an animation speed: a real between the bounds, or, for whole
// bounds where `integers` allows, an integer from one to the other.
Number drawn_between(Number low, Number high, bool integers, Random& random) {
    if (integers && !low.is_real() && !high.is_real()) {
        return Number::whole(random.integer_inclusive(low.as_whole(), high.as_whole()));
    }
    return Number::real(random.real_between(low.as_double(), high.as_double()));
}

}  // namespace

const DispatchRow& dispatch_row(const Flag& flag) {
    const std::string_view first = flag.key_phrases.front();
    for (const DispatchRow& row : DISPATCH)
        if (row_fits(row, first)) return row;
    return DISPATCH[std::size(DISPATCH) - 1];  // unreachable: the last two rows cover every phrase
}

std::vector<const EffectRow*> effects_of(const Flag& flag) {
    std::vector<const EffectRow*> effects;
    const Action action = dispatch_row(flag).action;
    for (const EffectRow& effect : EFFECTS)
        if (effect.row == action && effect_fits(effect, flag)) effects.push_back(&effect);
    return effects;
}

void check_command(const Flag& flag) {
    const DispatchRow& row = dispatch_row(flag);
    if (row.needs_second_key_phrase && flag.key_phrases.size() < 2) {
        throw Error("\"" + flag.key_phrases.front() + "\" (" + std::string(row.target) + ") needs a second key phrase");
    }
    switch (row.action) {
        case Action::gecko: check_gecko_code(flag.key_phrases[1], std::nullopt); return;
        case Action::normalize:
        case Action::exclude: return;
        case Action::shuffle:
        case Action::random:
            for (const EffectRow* effect : effects_of(flag)) {
                if (flag.parameters.empty()) throw Error(std::string(effect->name) + " needs a number (its chance)");
            }
            return;
        case Action::animation:
            if (flag.parameters.empty()) throw Error("an animation command needs a number (the speed multiplier)");
            check_animation_multipliers(flag);
            return;
        case Action::common:
            if (!find_common_constant(common_constant_name(flag))) {
                throw Error("there is no common constant named \"" + common_constant_name(flag) +
                            "\"; did you mean \"" + nearest_common_constant(common_constant_name(flag)) + "\"?");
            }
            check_common_values(flag, *find_common_constant(common_constant_name(flag)));
            return;
        case Action::every_fighter:
        case Action::one_fighter: check_fighter_values(flag); return;
    }
}

void check_commands(const Flagset& flagset) {
    for (const Flag& flag : flagset.flags) {
        with_context(flag.quoted(), [&] {
            check_words(flag);
            check_command(flag);
        });
    }
}

void activate_flags(const Flagset& flagset, CommandTargets& targets) {
    // Before any command, so the shuffles' tiers and the log see the hitboxes as loaded.
    determine_power_ratings(targets.events.all_hitboxes);
    SelectionCache selections;
    for (const Flag& flag : flagset.flags) {
        with_context(flag.quoted(), [&] {
            check_command(flag);
            const Action action = dispatch_row(flag).action;
            if (action != Action::every_fighter) selections.forget();
            switch (action) {
                case Action::normalize: normalize_hitboxes(targets.fighters); break;
                case Action::exclude: exclude_hitboxes(targets.events.all_hitboxes, flag.key_phrases[1]); break;
                case Action::animation: animation_change(flag, targets.fighters, targets.random); break;
                case Action::common: common_change(flag, targets.common, targets.random); break;
                case Action::shuffle:
                case Action::random:
                    for (const EffectRow* effect : effects_of(flag))
                        effect_runner(*effect).run(flag.parameters[0].as_double(), targets);
                    break;
                case Action::gecko:
                    if (!targets.disc || !targets.free_space) throw Error("there is no executable to patch");
                    {
                        WrittenGeckoCode written =
                            activate_gecko_code(flag.key_phrases[1], *targets.disc, *targets.free_space);
                        if (targets.gecko_codes) targets.gecko_codes->push_back(std::move(written));
                        break;
                    }
                case Action::every_fighter: {
                    FighterCommand command(flag);
                    for (std::size_t i = 0; i < targets.fighters.size(); ++i) {
                        Fighter& fighter = targets.fighters[i];
                        apply_changes(fighter, command, selections.selected(i, fighter, command.tags), targets);
                    }
                    break;
                }
                case Action::one_fighter: {
                    Fighter* fighter = get_fighter(flag.key_phrases.front(), targets.fighters);
                    if (!fighter) throw Error("no loaded fighter matches \"" + flag.key_phrases.front() + "\"");
                    apply_changes(*fighter, flag, targets);
                    break;
                }
            }
        });
    }
}

bool fighter_key(std::string_view phrase) {
    const std::string lower = lower_case(phrase);
    return std::any_of(ROSTER.begin(), ROSTER.end(), [&](const RosterEntry& entry) {
        std::string name = lower_case(entry.name);
        std::erase(name, '_');
        return contains(name, lower);
    });
}

Fighter* get_fighter(std::string_view phrase, std::vector<Fighter>& fighters) {
    const std::string lower = lower_case(phrase);
    for (Fighter& fighter : fighters)
        if (contains(lower_case(fighter.name), lower)) return &fighter;
    return nullptr;
}

std::optional<std::string_view> roster_fighter(std::string_view phrase) {
    const std::string lower = lower_case(phrase);
    for (const RosterEntry& entry : ROSTER)
        if (contains(lower_case(entry.name), lower)) return entry.name;
    return std::nullopt;
}

bool property_key(std::string_view phrase) {
    if (phrase.empty()) return false;
    const std::string lower = lower_case(phrase);
    // The property words are the names of a hitbox's fields; a throw has some of them.
    return std::any_of(std::begin(HITBOX_FIELDS), std::end(HITBOX_FIELDS),
                       [&](const bits::Field& field) { return contains(field.name, lower); });
}

std::vector<std::string> get_tag_keys(const Flag& flag) {
    std::vector<std::string> tags;
    for (const std::string& phrase : flag.key_phrases)
        if (!fighter_key(phrase) && !property_key(phrase)) tags.push_back(phrase);
    return tags;
}

bool compare_tags(const std::vector<std::string>& object_tags, const std::vector<std::string>& tags) {
    return std::all_of(tags.begin(), tags.end(), [&](const std::string& tag) {
        return std::any_of(object_tags.begin(), object_tags.end(),
                           [&](const std::string& object_tag) { return same_tag(object_tag, tag); });
    });
}

void apply_changes(Fighter& fighter, const Flag& flag, CommandTargets& targets) {
    FighterCommand command(flag);
    apply_changes(fighter, command, select_records(fighter, command.tags, TagVocabulary(fighter)), targets);
}

Number percent_range(Number value, Number low, Number high, Random& random) {
    if (low > high) std::swap(low, high);
    if (value == Number::whole(0)) return value;
    double result = value.as_double() * random.real_between(low.as_double() * 0.01, high.as_double() * 0.01);
    if (result > 0 && result < kSmallestScaled) result = kSmallestScaled;
    if (value.is_real()) return Number::real(result);
    return whole_number(std::nearbyint(result), "the scaled value");  // the default mode rounds half to even
}

void common_change(const Flag& flag, PlCo& common, Random& random) {
    const std::string name = common_constant_name(flag);
    const std::optional<CommonConstant> constant = find_common_constant(name);
    if (!constant) throw Error("there is no common constant named \"" + name + "\"");
    const std::vector<Number>& parameters = flag.parameters;
    if (parameters.empty()) return;
    Number value = parameters[0];
    if (parameters.size() >= 2) {
        value = flag.percents ? percent_range(current_value(common.value(*constant), constant->integer), parameters[0],
                                              parameters[1], random)
                              : drawn_between(parameters[0], parameters[1], true, random);
    }
    common.set_value(*constant, value.as_double());
}

void animation_change(const Flag& flag, std::vector<Fighter>& fighters, Random& random) {
    if (flag.parameters.empty()) throw Error("an animation command needs a number (the speed multiplier)");
    const std::vector<std::string> tags = animation_tags(flag);
    for (Fighter& fighter : fighters) {
        for (Subaction& subaction : fighter.subactions) {
            if (!compare_tags(subaction.tags, tags) || !subaction.subroutine_events.empty() ||
                !subaction.goto_events.empty()) {
                continue;
            }
            subaction.custom = true;
            subaction.fsm_multiplier = flag.parameters.size() >= 2
                                           ? drawn_between(flag.parameters[0], flag.parameters[1], false, random)
                                           : flag.parameters[0];
        }
    }
}

std::string common_constant_name(const Flag& flag) {
    std::string name;
    bool first = true;
    for (const std::string& phrase : flag.key_phrases) {
        if (contains(phrase, "common")) continue;
        if (!first) name += '_';
        name += phrase;
        first = false;
    }
    return name;
}

std::vector<std::string> animation_tags(const Flag& flag) {
    std::vector<std::string> tags;
    for (const std::string& phrase : flag.key_phrases)
        if (!contains(phrase, "animation")) tags.push_back(phrase);
    return tags;
}

}  // namespace pebble
