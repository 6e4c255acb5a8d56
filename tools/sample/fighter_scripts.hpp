#pragma once

#include <cstdint>
#include <vector>

#include "archive_writer.hpp"
#include "sample_random.hpp"
#include "script_writer.hpp"

namespace pebble::sample {

// Plausible values for one hitbox dealing `damage`: ordinary angles beside the meteor and spike
// borders and 361, set knockback now and then, the excluded elements 8 and 11 among the rest.
HitboxFields random_hitbox(SampleRandom& random, std::uint32_t damage);

// Places the event scripts of a fighter's subaction table into `block` and returns the events
// offset of each of the `subaction_count` entries, in table order. Every script starts more than
// 20 bytes into the block and ends with an end or subroutine event. Attacks and specials get runs
// of hitboxes (several hits in some), the four throw subactions throws, subaction 5 one event of
// every kind, subaction 32 a subroutine call at its end, subaction 147 the script of 146. Of the
// smash attacks, 60 holds a goto, 61 ends in a subroutine call and the others hold neither; 12
// (Dash) is a bare end event and 52 (Dash Attack) plays a sound of the fighter's own. Other
// entries get short scripts or a bare end event, some of them shared. With `lone_tier_hitboxes`,
// subaction 31 holds two hitboxes weaker than any other: give it to one archive only.
std::vector<std::uint32_t> place_fighter_scripts(DataBlockBuilder& block, SampleRandom& random,
                                                 std::uint32_t subaction_count, bool lone_tier_hitboxes = false);

}  // namespace pebble::sample
