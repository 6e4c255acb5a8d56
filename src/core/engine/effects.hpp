#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/command.hpp"
#include "engine/dispatch.hpp"

namespace pebble {

struct CommandTargets;

// The shuffles and randomizers a "shuffle" or "random" command runs: each row whose test on the
// second (and third) key phrase holds, independently, in this order. Each takes the first
// parameter as its chance.
enum class ThirdKeyPhrase { any, absent, balanced };
struct EffectRow {
    Action row;
    std::string_view second_contains;
    ThirdKeyPhrase third;
    std::string_view name;
    // A reference, so that a row without its runner does not compile.
    void (&run)(double chance, CommandTargets& targets);
};
extern const std::span<const EffectRow> kEffects;

// The rows of kEffects that a shuffle or random command runs, in order (needs a second key phrase).
std::vector<const EffectRow*> effects_of(const Command& command);

}  // namespace pebble
