#include "engine/application.hpp"

#include <optional>
#include <string>
#include <utility>

#include "engine/animation_change.hpp"
#include "engine/command_reach.hpp"
#include "engine/common_change.hpp"
#include "engine/dispatch.hpp"
#include "engine/effects.hpp"
#include "engine/fighter_changes.hpp"
#include "engine/key_phrases.hpp"
#include "engine/normalize.hpp"
#include "engine/record_selection.hpp"
#include "engine/value_check.hpp"
#include "engine/word_check.hpp"
#include "events/hitbox_shuffle.hpp"
#include "events/power_rating.hpp"
#include "gecko/gecko_patcher.hpp"
#include "util/error.hpp"
#include "util/input_warning.hpp"

namespace pebble {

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
        case Action::animation: check_animation_numbers(flag); return;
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

void apply_commands(const Flagset& flagset, CommandTargets& targets,
                    const std::function<void(std::size_t done)>& after_each) {
    // Before any command, so the shuffles' tiers and the log see the hitboxes as loaded.
    determine_power_ratings(targets.events.all_hitboxes);
    SelectionCache selections;
    std::size_t done = 0;
    for (const Flag& flag : flagset.flags) {
        const std::optional<CommandReach> reach = for_command(flag, [&]() -> std::optional<CommandReach> {
            check_command(flag);
            const Action action = dispatch_row(flag).action;
            if (action != Action::every_fighter) selections.forget();
            switch (action) {
                case Action::normalize: normalize_hitboxes(targets.fighters); break;
                case Action::exclude: {
                    CommandReach excluded;
                    excluded.hitboxes = exclude_hitboxes(targets.events.all_hitboxes, flag.key_phrases[1]);
                    return excluded;
                }
                case Action::animation: return animation_change(flag, targets.fighters, targets.random);
                case Action::common: common_change(flag, targets.common, targets.random); break;
                case Action::shuffle:
                case Action::random:
                    for (const EffectRow* effect : effects_of(flag))
                        effect->run(flag.parameters[0].as_double(), targets);
                    break;
                case Action::gecko:
                    if (!targets.disc || !targets.free_space) throw Error("there is no executable to patch");
                    {
                        WrittenGeckoCode written =
                            activate_gecko_code(flag.key_phrases[1], *targets.disc, *targets.free_space);
                        if (targets.gecko_codes) targets.gecko_codes->push_back(std::move(written));
                        break;
                    }
                case Action::every_fighter: return apply_changes_to_every_fighter(flag, targets, selections);
                case Action::one_fighter: {
                    Fighter* fighter = get_fighter(flag.key_phrases.front(), targets.fighters);
                    if (!fighter) throw Error("no loaded fighter matches \"" + flag.key_phrases.front() + "\"");
                    return apply_changes(*fighter, flag, targets);
                }
            }
            return std::nullopt;
        });
        if (after_each) after_each(++done);
        if (!reach || flag.from_item) continue;
        if (const std::optional<std::string> why = why_nothing_selected(flag, *reach)) {
            warn_input(targets.messages, targets.strict, changes_nothing(flag, *why));
        }
        if (const std::optional<std::string> wrapped = wrapped_values(flag, *reach)) {
            warn_input(targets.messages, targets.strict, *wrapped);
        }
    }
}

}  // namespace pebble
