/*
 * Decides whether a game kit can run a command by matching the action the command dispatches to
 * against the actions that the kit's lacking abilities are needed for. The single-command
 * kit_refusal makes that decision; check_kit_abilities throws on its first hit in a parsed list,
 * while the string overload parses first and returns the text.
 */
#include "engine/kit_abilities.hpp"

#include <algorithm>

#include "engine/parser.hpp"
#include "util/error.hpp"

namespace pebble {

const KitAbilityRow& kit_ability_row(KitAbility ability) {
    // Each KitAbility value needs a row in the table, because the search result is dereferenced as
    // it comes.
    return *std::find_if(std::begin(kKitAbilities), std::end(kKitAbilities),
                         [&](const KitAbilityRow& row) { return row.ability == ability; });
}

bool GameKit::lacks(KitAbility ability) const {
    return std::find(lacking.begin(), lacking.end(), ability) != lacking.end();
}

std::string GameKit::lacking_text(KitAbility ability) const {
    const std::string kit = made_from.empty() ? "this game kit" : "this game kit was made from " + made_from;
    return kit + "; " + std::string(kit_ability_row(ability).lacking);
}

std::optional<std::string> kit_refusal(const GameKit& kit, const Command& command) {
    const Action action = dispatch_row(command).action;
    for (const KitAbility ability : kit.lacking) {
        // An empty needed_by equals no action, so lacking colour targets refuses no command.
        if (kit_ability_row(ability).needed_by == action) return kit.lacking_text(ability);
    }
    return std::nullopt;
}

Error kit_refusal_error(const Command& command, const std::string& why) {
    return {RefusalKind::kit_ability, command.subject(), command.quoted() + ": " + why};
}

void check_kit_abilities(const GameKit& kit, const CommandList& list) {
    for (const Command& command : list.commands) {
        if (const auto why = kit_refusal(kit, command)) throw kit_refusal_error(command, *why);
    }
}

std::optional<std::string> kit_refusal(const GameKit& kit, std::string_view commands) {
    for (const Command& command : parse_flags(commands).commands) {
        if (const auto why = kit_refusal(kit, command)) return command.quoted() + ": " + *why;
    }
    return std::nullopt;
}

}  // namespace pebble
