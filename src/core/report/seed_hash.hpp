#pragma once

#include <string>
#include <string_view>

namespace pebble {

// A short code two players compare to know they made the same seed: ten letters and digits in
// two groups of five ("K7QMD-2XWPA"), from SHA-512 over the program version, the seed and the
// command string. The alphabet leaves out I, O, 0 and 1, which read alike.
std::string seed_hash(std::string_view version, std::string_view seed, std::string_view commands);

// The code under this program's own version.
std::string seed_hash(std::string_view seed, std::string_view commands);

}  // namespace pebble
