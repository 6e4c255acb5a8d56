#include "events/aura.hpp"

#include "events/auras.hpp"
#include "events/field_lookup.hpp"

namespace pebble {
namespace {

constexpr bits::Field kId = field_of(kAuraFields, "id");

// The one aura value never written as it is: "Full Black" gives way to "Full Black Fade".
constexpr std::int64_t kReplacedAura = 308;
constexpr std::int64_t kReplacementAura = 404;

}  // namespace

Aura::Aura(Bytes data, std::uint32_t offset) : EventRecord(sized(std::move(data), kSize, "Aura"), offset) {}

std::shared_ptr<Aura> Aura::create(Bytes data, std::uint32_t offset, EventRegistry& registry) {
    std::shared_ptr<Aura> aura(new Aura(std::move(data), offset));
    registry.all_auras.push_back(aura);
    return aura;
}

std::string_view Aura::id() const { return aura_name(read(kId)); }

void Aura::set_id(std::int64_t value) { write(kId, value == kReplacedAura ? kReplacementAura : value); }

}  // namespace pebble
