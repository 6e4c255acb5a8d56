#pragma once

#include <cstdint>

namespace pebble {

// One decoded colour. Channels are plain integers so transforms can work past 0..255 before they
// clamp or wrap; every encoder keeps only the bits its format holds.
struct RGBA {
    std::int64_t red = 0;
    std::int64_t green = 0;
    std::int64_t blue = 0;
    std::int64_t alpha = 255;

    friend bool operator==(const RGBA&, const RGBA&) = default;
};

}  // namespace pebble
