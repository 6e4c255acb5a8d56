#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "events/event_record.hpp"
#include "events/event_registry.hpp"

namespace pebble {

// The 12-byte sound event (kind 0x44): `id` is the low four bits of byte 5 and bytes 6 and 7.
inline constexpr bits::Field kSfxFields[] = {{"id", 1, 19, 0}};

class SFX final : public EventRecord {
public:
    static constexpr std::size_t kSize = 12;
    // Sounds up to this id are shared by all fighters; the others belong to one fighter.
    static constexpr std::uint64_t kLastCommonId = 4095;

    // The only way to make one: it joins `registry.all_sfx` at once.
    static std::shared_ptr<SFX> create(Bytes data, std::uint32_t offset, EventRegistry& registry);

    std::string_view class_name() const override { return "SFX"; }

    std::uint64_t id() const;
    void set_id(std::int64_t value);

    // Whether the id was a common sound when the record was made; later id changes leave it.
    const bool common_sfx;

private:
    SFX(Bytes data, std::uint32_t offset);
};

}  // namespace pebble
