/*
 * Makes random seed texts from a generator that is itself seeded by the system's entropy.
 */
#include "util/random_seed.hpp"

#include <algorithm>
#include <random>
#include <string_view>

namespace pebble {
namespace {

constexpr std::string_view kAlphanumerics = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kVowels = "aeiouAEIOU";
constexpr std::string_view kConsonants = "qwrtypsdfghjklzxcvbnmQWRTYPSDFGHJKLZXCVBNM";
constexpr int kEntropyWords = 8;

}  // namespace

Random entropy_random() {
    std::random_device entropy;
    std::string seed;
    // The dots keep neighbouring numbers apart: 1 then 23 gives "1.23.", 12 then 3 gives "12.3.".
    for (int word = 0; word < kEntropyWords; ++word) seed += std::to_string(entropy()) + ".";
    Random random;
    random.seed(seed);
    return random;
}

std::string generate_random_alphanumeric(std::size_t length, Random& random) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += kAlphanumerics[random.choose_index(kAlphanumerics.size())];
    for (const char vowel : kVowels) {
        // Drawn even when the vowel is absent, so the number of choices depends only on `length`.
        // No replacement is itself a vowel, so later rounds cannot touch it.
        const char consonant =
            kConsonants[static_cast<std::size_t>(random.integer_inclusive(0, kConsonants.size() - 1))];
        std::replace(text.begin(), text.end(), vowel, consonant);
    }
    return text;
}

}  // namespace pebble
