#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace pebble {

// The run's one random generator: MT19937 seeded and drawn exactly as CPython's `random`
// module does for a str seed, so any draw can be checked against python3 on any machine.
// Invalid arguments (an empty range, k > 64) throw Error.
class Random {
public:
    Random();  // seeded from the empty text

    // CPython random.seed(text): key from the text's UTF-8 bytes followed by their SHA-512.
    void seed(std::string_view text);

    // Inline, as the draws below: a run draws millions of numbers.
    std::uint32_t next_u32() {  // genrand_uint32
        if (index_ >= kStateWords) twist();
        std::uint32_t y = state_[index_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }
    std::uint64_t getrandbits(unsigned k) {  // 0 <= k <= 64
        if (k == 0 || k > 32) return wide_random_bits(k);
        return next_u32() >> (32 - k);
    }
    std::uint64_t below(std::uint64_t n) {  // n >= 1; uniform in [0, n)
        if (n == 0) refuse_below_zero();
        const auto bits = static_cast<unsigned>(std::bit_width(n));
        std::uint64_t r = getrandbits(bits);
        while (r >= n) r = getrandbits(bits);
        return r;
    }

    // Draws an integer uniformly from a to b inclusive (randint); a <= b, b - a < 2^64 - 1.
    std::int64_t integer_inclusive(std::int64_t a, std::int64_t b);
    // Draws an integer uniformly from a to b-1 (randrange); a < b.
    std::int64_t integer_below(std::int64_t a, std::int64_t b);
    // random(): 53 random bits as a real in [0, 1).
    double real01();
    // Draws a real uniformly between a and b (uniform).
    double real_between(double a, double b);
    // Chooses uniformly an index of a sequence of `size` elements (choice); size >= 1.
    std::size_t choose_index(std::size_t size);
    template <typename T>
    T& choose(std::span<T> sequence) {
        return sequence[choose_index(sequence.size())];
    }

    // One draw of an integer from 0 to 100 inclusive; true when it is below `chance`.
    // Always exactly one draw, even when the answer is certain: callers count on the draw order.
    bool percent_chance(double chance);

private:
    static constexpr int kStateWords = 624;

    void init_by_array(std::span<const std::uint32_t> key);
    // The next 624 words of the state.
    void twist();
    // getrandbits for k = 0 and k > 32.
    std::uint64_t wide_random_bits(unsigned k);
    [[noreturn]] static void refuse_below_zero();

    std::uint32_t state_[kStateWords];
    int index_ = kStateWords;
};

}  // namespace pebble
