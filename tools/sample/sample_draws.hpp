/*
 * Each helper spends exactly one step of the generator, so adding or reordering calls changes the
 * values drawn afterwards.
 */
#pragma once

#include <cstdint>
#include <iterator>

#include "sample_random.hpp"

namespace pebble::sample {

// Draw shapes for plausible synthetic content, over the sample generator.

inline bool chance(SampleRandom& random, std::uint32_t percent) { return random.between(0, 99) < percent; }

inline std::int32_t signed_between(SampleRandom& random, std::int32_t low, std::int32_t high) {
    return low + static_cast<std::int32_t>(random.between(0, static_cast<std::uint32_t>(high - low)));
}

inline float real_between(SampleRandom& random, float low, float high) {
    // The shift leaves 24 bits, which a float holds exactly, so the fraction stays below 1.
    return low + (high - low) * static_cast<float>(random.next() >> 40) / static_cast<float>(1ull << 24);
}

template <typename Choices>
const auto& pick(SampleRandom& random, const Choices& choices) {
    // `choices` must not be empty, or the size minus 1 wraps.
    return choices[random.between(0, static_cast<std::uint32_t>(std::size(choices)) - 1)];
}

}  // namespace pebble::sample
