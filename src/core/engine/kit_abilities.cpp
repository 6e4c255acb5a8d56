#include "engine/kit_abilities.hpp"

#include <algorithm>

#include "engine/parser.hpp"
#include "util/error.hpp"

namespace pebble {

const KitAbilityRow& kit_ability_row(KitAbility ability) {
    return *std::ranges::find(kKitAbilities, ability, &KitAbilityRow::ability);
}

bool GameKit::lacks(KitAbility ability) const { return std::ranges::find(lacking, ability) != lacking.end(); }

std::string GameKit::lacking_text(KitAbility ability) const {
    const std::string kit = made_from.empty() ? "this game kit" : "this game kit was made from " + made_from;
    return kit + "; " + std::string(kit_ability_row(ability).lacking);
}

std::optional<std::string> kit_refusal(const GameKit& kit, const Command& flag) {
    const Action action = dispatch_row(flag).action;
    for (const KitAbility ability : kit.lacking) {
        if (kit_ability_row(ability).needed_by == action) return kit.lacking_text(ability);
    }
    return std::nullopt;
}

namespace {

std::optional<std::string> first_refusal(const GameKit& kit, const CommandList& flagset) {
    for (const Command& flag : flagset.commands) {
        if (const auto why = kit_refusal(kit, flag)) return flag.quoted() + ": " + *why;
    }
    return std::nullopt;
}

}  // namespace

void check_kit_abilities(const GameKit& kit, const CommandList& flagset) {
    if (const auto refusal = first_refusal(kit, flagset)) throw Error(*refusal);
}

std::optional<std::string> kit_refusal(const GameKit& kit, std::string_view commands) {
    return first_refusal(kit, parse_flags(commands));
}

}  // namespace pebble
