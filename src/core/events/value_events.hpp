#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "events/field_lookup.hpp"
#include "events/plain_events.hpp"

namespace pebble {

// A timing or flow event of fixed size that names one field, `value`.
template <RecordName Name, std::size_t Size, const auto& Fields>
class ValueEvent final : public EventRecord {
public:
    static constexpr std::size_t kSize = Size;

    ValueEvent(Bytes data, std::uint32_t offset) : EventRecord(sized(std::move(data), Size, Name.view()), offset) {}
    std::string_view class_name() const override { return Name.view(); }

    std::uint64_t value() const { return read(field_of(Fields, "value")); }
};

inline constexpr bits::Field kAsyncTimerFields[] = {{"value", 0, 7, 0}};
inline constexpr bits::Field kGotoFields[] = {{"value", 1, 31, 0}};
inline constexpr bits::Field kSubroutineFields[] = {{"value", 1, 31, 0}};

using AsyncTimer = ValueEvent<"AsyncTimer", 4, kAsyncTimerFields>;
using GoTo = ValueEvent<"GoTo", 8, kGotoFields>;                    // a jump; decoding goes on behind it
using Subroutine = ValueEvent<"Subroutine", 8, kSubroutineFields>;  // a call; it ends its script

}  // namespace pebble
