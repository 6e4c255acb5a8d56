/*
 * Gives throw events their construction, the lookup from field name to bit position that the
 * name-based get and set use, and tag appending.
 */
#include "events/throw_event.hpp"

#include "events/field_lookup.hpp"

namespace pebble {

Throw::Throw(Bytes data, std::uint32_t offset) : EventRecord(sized(std::move(data), kSize, "Throw"), offset) {}

bits::Field Throw::field(std::string_view name) { return field_named(kThrowFields, name, "Throw"); }

void Throw::add_tags(const std::vector<std::string>& new_tags) {
    tags.insert(tags.end(), new_tags.begin(), new_tags.end());
}

}  // namespace pebble
