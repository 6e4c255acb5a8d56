#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command.hpp"
#include "engine/dispatch.hpp"
#include "util/error.hpp"

namespace pebble {

// What a game kit may be unable to do. A kit made from the player's own disc carries the
// disc's own executable and files, which lack what the program's own kit adds.
enum class KitAbility { frame_speed_events, colour_targets };

struct KitAbilityRow {
    KitAbility ability;
    std::string_view key;             // how the kit's description names it
    std::string_view lacking;         // what a kit without it cannot do, for players
    std::optional<Action> needed_by;  // the commands refused without it
};

inline constexpr KitAbilityRow kKitAbilities[] = {
    {KitAbility::frame_speed_events, "frame-speed events", "its executable does not play animation speed changes",
     Action::animation},
    {KitAbility::colour_targets, "colour targets", "it has no colour targets, so no colours change", std::nullopt},
};

const KitAbilityRow& kit_ability_row(KitAbility ability);

// What the game kit beside the program is. The default is a full kit, which lacks nothing.
struct GameKit {
    std::string made_from;  // "your disc" for a kit made from the player's image; empty when unknown
    std::vector<KitAbility> lacking;

    bool lacks(KitAbility ability) const;
    // "this game kit was made from your disc; <why>" for an ability it lacks.
    std::string lacking_text(KitAbility ability) const;
};

// Why this kit cannot run the command, or nothing when it can.
std::optional<std::string> kit_refusal(const GameKit& kit, const Command& command);
// The refusal of a command the kit cannot run, for `why`: quoting the command and about it.
Error kit_refusal_error(const Command& command, const std::string& why);
// The first command of the flagset that the kit cannot run: an Error quoting it and saying why.
void check_kit_abilities(const GameKit& kit, const CommandList& list);
// For a command string (a flag of the window, a flagset): the first of its commands, expansions
// included, that the kit cannot run, as "command |...|: why". A string that cannot be read is an
// Error, as in a run.
std::optional<std::string> kit_refusal(const GameKit& kit, std::string_view commands);

}  // namespace pebble
