#include "events/fsm.hpp"

#include "events/field_lookup.hpp"
#include "util/bit_cast.hpp"

namespace pebble {
namespace {

constexpr bits::Field kSpeedMultiplier = field_of(kFsmFields, "speed_multiplier");

}  // namespace

// A fresh record belongs to no place in the source scripts, so its offset says nothing.
FSM::FSM() : EventRecord(Bytes{kKind, 0, 0, 0, 0, 0, 0, 0}, 0) {}

float FSM::speed_multiplier() const { return bit_cast<float>(static_cast<std::uint32_t>(read(kSpeedMultiplier))); }

void FSM::set_speed_multiplier(double value) {
    write(kSpeedMultiplier, bit_cast<std::uint32_t>(static_cast<float>(value)));
}

}  // namespace pebble
