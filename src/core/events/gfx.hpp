#pragma once

#include <cstdint>
#include <string_view>

#include "events/event_record.hpp"

namespace pebble {

// The 20-byte graphic event (kind 0x28): `id` is bytes 2..5 as one big-endian word.
inline constexpr bits::Field kGfxFields[] = {{"id", 1, 47, 16}};

class GFX final : public EventRecord {
public:
    static constexpr std::size_t kSize = 20;

    GFX(Bytes data, std::uint32_t offset);

    std::string_view class_name() const override { return "GFX"; }

    std::uint64_t id() const;
    void set_id(std::int64_t value);
};

}  // namespace pebble
