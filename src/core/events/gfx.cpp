/*
 * Gives access to the id of a graphic event, read from and written to the record's own bytes, so a
 * change is part of `data` at once.
 */
#include "events/gfx.hpp"

#include "events/field_lookup.hpp"

namespace pebble {
namespace {

// Bit 47 counted from word 1 reaches back into the low half of word 0, so the 32-bit id straddles
// two words.
constexpr bits::Field kId = field_of(kGfxFields, "id");

}  // namespace

// The length is checked before the base class takes the bytes, so no GFX exists with a length that
// would misplace its id.
GFX::GFX(Bytes data, std::uint32_t offset) : EventRecord(sized(std::move(data), kSize, "GFX"), offset) {}

std::uint64_t GFX::id() const { return read(kId); }
void GFX::set_id(std::int64_t value) { write(kId, value); }

}  // namespace pebble
