/*
 * Maps shuffle and random commands to the effects they start. effects_of takes the action of the
 * command's dispatch row, then keeps each table row whose action, second key phrase and third key
 * phrase fit. The small run functions give all effects one signature, passing on just the lists
 * each one needs along with the shared generator.
 */
#include "engine/effects.hpp"

#include "engine/command_targets.hpp"
#include "engine/effect_randomizers.hpp"
#include "events/hitbox_shuffle.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

void run_balanced_hitbox_shuffle(double chance, CommandTargets& targets) {
    balanced_shuffle_all(targets.events.all_hitboxes, chance, targets.random);
}
void run_unbalanced_hitbox_shuffle(double chance, CommandTargets& targets) {
    unbalanced_shuffle_all(targets.events.all_hitboxes, chance, targets.random);
}
void run_aura_shuffle(double chance, CommandTargets& targets) { shuffle_auras(targets.events, chance, targets.random); }
void run_aura_randomizer(double chance, CommandTargets& targets) {
    randomize_auras(targets.events, chance, targets.random);
}
void run_sound_randomizer(double chance, CommandTargets& targets) {
    randomize_sfx(targets.events, targets.fighters, chance, targets.random);
}
void run_graphic_randomizer(double chance, CommandTargets& targets) {
    randomize_gfx(targets.fighters, chance, targets.random);
}

// The order of the rows is the order in which the effects of one command run and draw. The two
// hitbox rows exclude each other through the third key phrase, so a command starts at most one
// hitbox shuffle.
constexpr EffectRow kEffectRows[] = {
    {Action::shuffle, "hitboxes", ThirdKeyPhrase::balanced, "the balanced hitbox shuffle", run_balanced_hitbox_shuffle},
    {Action::shuffle, "hitboxes", ThirdKeyPhrase::absent, "the unbalanced hitbox shuffle",
     run_unbalanced_hitbox_shuffle},
    {Action::shuffle, "auras", ThirdKeyPhrase::any, "the aura shuffle", run_aura_shuffle},
    {Action::random, "auras", ThirdKeyPhrase::any, "the aura randomizer", run_aura_randomizer},
    {Action::random, "sfx", ThirdKeyPhrase::any, "the sound randomizer", run_sound_randomizer},
    {Action::random, "gfx", ThirdKeyPhrase::any, "the graphic randomizer", run_graphic_randomizer},
};

bool effect_fits(const EffectRow& effect, const Command& command) {
    // The word may stand anywhere in the phrase, so a random command with "aurassfx" gets both the
    // aura and the sound randomizer. at(1) throws for a command without a second key phrase.
    if (!contains(command.key_phrases.at(1), effect.second_contains)) return false;
    const bool has_third = command.key_phrases.size() >= 3;
    switch (effect.third) {
        case ThirdKeyPhrase::any: return true;
        // Any third key phrase rules this row out, so one without "balanced" in it fits neither
        // hitbox row.
        case ThirdKeyPhrase::absent: return !has_third;
        case ThirdKeyPhrase::balanced: return has_third && contains(command.key_phrases[2], "balanced");
    }
    return false;
}

}  // namespace

constinit const std::span<const EffectRow> kEffects = kEffectRows;

std::vector<const EffectRow*> effects_of(const Command& command) {
    // The pointers lead into the static table and stay valid for the whole run. The result may be
    // empty.
    std::vector<const EffectRow*> effects;
    const Action action = dispatch_row(command).action;
    for (const EffectRow& effect : kEffects)
        if (effect.row == action && effect_fits(effect, command)) effects.push_back(&effect);
    return effects;
}

}  // namespace pebble
