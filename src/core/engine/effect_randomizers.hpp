#pragma once

#include <vector>

namespace pebble {

struct EventRegistry;
class Fighter;
class Random;

// The commands that change how moves look and sound, never their combat values. Each takes the
// command's chance for percent_chance and draws from the run's generator in a fixed visiting
// order (the registry lists in construction order; fighters, subactions and events in load,
// table and script order), so that order is part of the result.

// Each aura event, with the chance, swaps its four bytes with a uniformly drawn aura event.
void shuffle_auras(EventRegistry& events, double chance, Random& random);
// Each aura event, with the chance, gets a new aura value (a multiple of 4 below 512).
void randomize_auras(EventRegistry& events, double chance, Random& random);
// Common sounds from the sounds every fighter shares, then each fighter's own sounds from that
// fighter's pool; own sounds of dash moves keep theirs.
void randomize_sfx(EventRegistry& events, std::vector<Fighter>& fighters, double chance, Random& random);
// Per subaction one graphic (sometimes a rare one for smash and special moves), which, with the
// chance, every graphic event of a subaction past the first 46 takes.
void randomize_gfx(std::vector<Fighter>& fighters, double chance, Random& random);

}  // namespace pebble
