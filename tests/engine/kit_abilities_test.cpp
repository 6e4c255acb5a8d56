// Which commands a game kit cannot run, as the window asks it of a flag's command string.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/kit_abilities.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// Shared tail of the expected refusals; the table puts the word "command", the command in its bars
// and a colon in front of it.
const std::string kNoAnimation =
    "this game kit was made from your disc; its executable does not play animation speed changes";

TEST(KitAbilities, OnlyCommandsNeedingWhatTheKitLacksAreRefused) {
    // The second member lists what the kit lacks: frame_speed_events in it gets animation commands
    // refused, while colour_targets alone lets the same command pass. The first member's text
    // turns up in the refusal.
    const GameKit made{"your disc", {KitAbility::frame_speed_events, KitAbility::colour_targets}};
    const GameKit without_colours{"your disc", {KitAbility::colour_targets}};
    struct Case {
        const char* name;
        GameKit kit;
        std::string commands;
        // Empty when the kit can run the whole string, otherwise the exact message.
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"animation with a made kit", made, "|animation_normal 1.2|",
         "command |animation_normal 1.2|: " + kNoAnimation},
        {"the first refused command is named", made,
         "|hitbox_damage 5| |animation_aerial 0.8:1.2| |animation_normal 2|",
         "command |animation_aerial 0.8:1.2|: " + kNoAnimation},
        {"expansions and other commands", made, "/random_hitboxes/ /random_sfx/ |shuffle_hitboxes_balanced 25|",
         std::nullopt},
        {"a full kit", GameKit{}, "|animation_normal 1.2|", std::nullopt},
        {"a kit that lacks only colours", without_colours, "|animation_normal 1.2|", std::nullopt},
        {"no commands", made, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kit_refusal(c.kit, c.commands), c.refusal);
    }
}

TEST(KitAbilities, UnreadableCommandsAreAnErrorNotAnAnswer) {
    // The full kit refuses nothing, so the throw can only come from reading the number. Returning
    // nullopt here would tell the window that the command can run.
    EXPECT_THROW(kit_refusal(GameKit{}, "|hitbox_damage 99999999999999999999999|"), Error);
}

}  // namespace
}  // namespace pebble
