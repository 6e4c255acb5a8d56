#pragma once

#include <cstddef>
#include <string>

#include "util/random.hpp"

namespace pebble {

// How long a seed is that the program draws for a player who has none.
inline constexpr std::size_t kRandomSeedLength = 10;

// A generator for draws outside any run (a player's random seed), seeded from the system's
// entropy: these draws must differ between starts and never touch a run.
Random entropy_random();

// `length` characters from a-z A-Z 0-9, then each vowel of "aeiouAEIOU" in turn replaced
// everywhere by one drawn consonant, so the text never spells a word by chance.
std::string generate_random_alphanumeric(std::size_t length, Random& random);

}  // namespace pebble
