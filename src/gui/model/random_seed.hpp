#pragma once

#include <cstddef>
#include <string>

#include "util/random.hpp"

namespace pebble::gui {

// A generator for the window's own draws (the random seed, the result screen's words), seeded
// from the system's entropy: these draws must differ between starts and never touch a run.
Random window_random();

// `length` characters from a-z A-Z 0-9, then each vowel of "aeiouAEIOU" in turn replaced
// everywhere by one drawn consonant, so the text never spells a word by chance.
std::string generate_random_alphanumeric(std::size_t length, Random& random);

}  // namespace pebble::gui
