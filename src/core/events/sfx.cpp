/*
 * Builds sound events, enters each in the registry's list as it is made, and reads and writes the
 * id inside the record's own bytes.
 */
#include "events/sfx.hpp"

#include "events/field_lookup.hpp"

namespace pebble {
namespace {

constexpr bits::Field kId = field_of(kSfxFields, "id");

}  // namespace

// The base class is initialised first, so id() already has the record's bytes to read when
// common_sfx is set.
SFX::SFX(Bytes data, std::uint32_t offset)
    : EventRecord(sized(std::move(data), kSize, "SFX"), offset), common_sfx(id() <= kLastCommonId) {}

std::shared_ptr<SFX> SFX::create(Bytes data, std::uint32_t offset, EventRegistry& registry) {
    // Plain new, because std::make_shared cannot reach the private constructor.
    std::shared_ptr<SFX> sfx(new SFX(std::move(data), offset));
    registry.all_sfx.push_back(sfx);
    return sfx;
}

std::uint64_t SFX::id() const { return read(kId); }
void SFX::set_id(std::int64_t value) { write(kId, value); }

}  // namespace pebble
