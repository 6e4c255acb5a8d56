/*
 * Builds repeatable bytes from a label and a variant: the two are hashed into a 64-bit state, and
 * each draw advances that state and mixes a copy of it.
 */
#include "sample_random.hpp"

#include <algorithm>
#include <string>

namespace pebble::sample {

SampleRandom::SampleRandom(std::string_view label, std::uint32_t variant)
    : state_(0x9E3779B97F4A7C15ull * (variant + 1)) {
    for (const char c : label) state_ = (state_ ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
}

std::uint64_t SampleRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t SampleRandom::between(std::uint32_t low, std::uint32_t high) {
    // Widening to 64 bits keeps the full range 0 to 0xFFFFFFFF from giving a modulus of 0; `low`
    // must not exceed `high`.
    return low + static_cast<std::uint32_t>(next() % (std::uint64_t{high} - low + 1));
}

Bytes SampleRandom::bytes(std::size_t count) {
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(next() >> 24);
    return out;
}

Bytes stand_in(std::string_view name, std::uint32_t size, std::uint32_t variant) {
    SampleRandom random(name, variant);
    Bytes bytes = random.bytes(size);
    const std::string tag = "PEBBLE SAMPLE " + std::string(name);
    // A size shorter than the tag cuts the tag off instead of writing past the end.
    std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(tag.size(), size)),
              bytes.begin());
    return bytes;
}

}  // namespace pebble::sample
