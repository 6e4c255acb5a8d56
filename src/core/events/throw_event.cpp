#include "events/throw_event.hpp"

#include "events/field_lookup.hpp"

namespace pebble {

Throw::Throw(Bytes data, std::uint32_t offset) : EventRecord(sized(std::move(data), SIZE, "Throw"), offset) {}

std::uint64_t Throw::get(std::string_view field) const { return read(field_named(THROW_FIELDS, field, "Throw")); }

void Throw::set(std::string_view field, std::int64_t value) { write(field_named(THROW_FIELDS, field, "Throw"), value); }

void Throw::add_tags(const std::vector<std::string>& new_tags) {
    tags.insert(tags.end(), new_tags.begin(), new_tags.end());
}

}  // namespace pebble
