#pragma once

#include <cstdint>
#include <string_view>

#include "util/bytes.hpp"

namespace pebble::sample {

// The sample builder's own small generator (splitmix64): synthetic content only needs to be
// varied and repeatable, and must not touch the program's generator.
class SampleRandom {
public:
    explicit SampleRandom(std::uint64_t seed) : state_(seed) {}
    SampleRandom(std::string_view label, std::uint32_t variant);

    std::uint64_t next();
    std::uint32_t word() { return static_cast<std::uint32_t>(next() >> 32); }
    // Uniform enough in [low, high].
    std::uint32_t between(std::uint32_t low, std::uint32_t high);
    Bytes bytes(std::size_t count);

private:
    std::uint64_t state_;
};

// A recognisable stand-in: a tag, the file's name, then varied bytes.
Bytes stand_in(std::string_view name, std::uint32_t size, std::uint32_t variant);

}  // namespace pebble::sample
