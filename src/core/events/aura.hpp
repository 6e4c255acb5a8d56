#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "events/event_record.hpp"
#include "events/event_registry.hpp"

namespace pebble {

// The 4-byte aura event (kind 0xB8): `id` is byte 1 and the top bit of byte 2.
inline constexpr bits::Field kAuraFields[] = {{"id", 0, 23, 15}};

class Aura final : public EventRecord {
public:
    static constexpr std::size_t kSize = 4;

    // The only way to make one: it joins `registry.all_auras` at once.
    static std::shared_ptr<Aura> create(Bytes data, std::uint32_t offset, EventRegistry& registry);

    std::string_view class_name() const override { return "Aura"; }

    // The stored aura's name from kAuras.
    std::string_view id() const;
    // Stores a value number; 308 is stored as 404.
    void set_id(std::int64_t value);

private:
    Aura(Bytes data, std::uint32_t offset);
};

}  // namespace pebble
