#include "util/random.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "util/error.hpp"

namespace pebble {
namespace {

constexpr int kShiftPoint = 397;  // MT19937's middle word distance
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr std::uint32_t kInitGenrandSeed = 19650218u;
constexpr unsigned kSha512Size = 64;

std::array<std::uint8_t, kSha512Size> sha512(std::string_view bytes) {
    std::array<std::uint8_t, kSha512Size> digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha512(), nullptr) != 1 ||
        size != kSha512Size) {
        throw Error("cannot compute the SHA-512 of the seed text");
    }
    return digest;
}

// The 32-bit words of the big-endian number `bytes`, least significant first, without high zero
// words but at least one word: CPython's key for an int seed.
std::vector<std::uint32_t> little_endian_words(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint32_t> words((bytes.size() + 3) / 4, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t significance = bytes.size() - 1 - i;  // byte's place counted from the end
        words[significance / 4] |= std::uint32_t{bytes[i]} << (8 * (significance % 4));
    }
    while (words.size() > 1 && words.back() == 0) words.pop_back();
    if (words.empty()) words.push_back(0);
    return words;
}

}  // namespace

Random::Random() { seed(""); }

void Random::seed(std::string_view text) {
    const auto digest = sha512(text);
    std::vector<std::uint8_t> number(text.begin(), text.end());
    number.insert(number.end(), digest.begin(), digest.end());
    init_by_array(little_endian_words(number));
}

void Random::init_by_array(std::span<const std::uint32_t> key) {
    state_[0] = kInitGenrandSeed;
    for (int i = 1; i < kStateWords; ++i) {
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    }
    index_ = kStateWords;

    int i = 1;
    std::size_t j = 0;
    for (std::size_t k = std::max<std::size_t>(kStateWords, key.size()); k > 0; --k) {
        state_[i] =
            (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525u)) + key[j] + static_cast<std::uint32_t>(j);
        ++i;
        ++j;
        if (i >= kStateWords) {
            state_[0] = state_[kStateWords - 1];
            i = 1;
        }
        if (j >= key.size()) j = 0;
    }
    for (int k = kStateWords - 1; k > 0; --k) {
        state_[i] =
            (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941u)) - static_cast<std::uint32_t>(i);
        ++i;
        if (i >= kStateWords) {
            state_[0] = state_[kStateWords - 1];
            i = 1;
        }
    }
    state_[0] = kUpperMask;  // assures a non-zero initial state
}

void Random::twist() {
    // Word k takes from k + 1 and k + 397, wrapping: as one loop with a remainder per word, but in
    // three runs that need none.
    const auto mixed = [&](int k, int next, int far) {
        const std::uint32_t y = (state_[k] & kUpperMask) | (state_[next] & kLowerMask);
        state_[k] = state_[far] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    };
    int k = 0;
    for (; k < kStateWords - kShiftPoint; ++k) mixed(k, k + 1, k + kShiftPoint);
    for (; k < kStateWords - 1; ++k) mixed(k, k + 1, k + kShiftPoint - kStateWords);
    mixed(k, 0, k + kShiftPoint - kStateWords);
    index_ = 0;
}

std::uint64_t Random::wide_random_bits(unsigned k) {
    if (k > 64) throw Error("cannot draw " + std::to_string(k) + " random bits (at most 64)");
    if (k == 0) return 0;
    const std::uint64_t low = next_u32();
    const std::uint64_t high = next_u32() >> (64 - k);
    return (high << 32) | low;
}

void Random::refuse_below_zero() { throw Error("cannot draw below 0"); }

std::int64_t Random::integer_inclusive(std::int64_t a, std::int64_t b) {
    if (a > b) throw Error("empty random range " + std::to_string(a) + " to " + std::to_string(b));
    // Unsigned wrap-around gives the exact width, and the sum below comes back into range.
    const std::uint64_t width = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a) + 1;
    if (width == 0) throw Error("random range " + std::to_string(a) + " to " + std::to_string(b) + " is too wide");
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + below(width));
}

std::int64_t Random::integer_below(std::int64_t a, std::int64_t b) {
    if (a >= b) throw Error("empty random range " + std::to_string(a) + " to below " + std::to_string(b));
    const std::uint64_t width = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + below(width));
}

double Random::real01() {
    const std::uint32_t high = next_u32() >> 5;
    const std::uint32_t low = next_u32() >> 6;
    return (high * 67108864.0 + low) * (1.0 / 9007199254740992.0);
}

double Random::real_between(double a, double b) {
    // Must round exactly as Python's a + (b - a) * random(). Two statements, because compilers in
    // ISO mode fuse a multiply-add only inside one expression, and a fused one rounds differently.
    const double step = (b - a) * real01();
    return a + step;
}

std::size_t Random::choose_index(std::size_t size) {
    if (size == 0) throw Error("cannot choose from an empty sequence");
    return static_cast<std::size_t>(below(size));
}

bool Random::percent_chance(double chance) { return static_cast<double>(integer_inclusive(0, 100)) < chance; }

}  // namespace pebble
