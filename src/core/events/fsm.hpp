#pragma once

#include <cstdint>
#include <string_view>

#include "events/event_record.hpp"

namespace pebble {

// The 8-byte frame-speed event (kind 0xFC) that animation commands add in front of a copied
// script: bytes 1..3 zero, `speed_multiplier` a big-endian single-precision float in bytes 4..7.
// The decoder never meets one: only the frame-speed injection makes them.
inline constexpr bits::Field kFsmFields[] = {{"speed_multiplier", 1, 31, 0}};

class FSM final : public EventRecord {
public:
    static constexpr std::size_t kSize = 8;
    static constexpr std::uint8_t kKind = 0xFC;

    FSM();

    std::string_view class_name() const override { return "FSM"; }

    float speed_multiplier() const;
    // Stores the value rounded to single precision.
    void set_speed_multiplier(double value);
};

}  // namespace pebble
