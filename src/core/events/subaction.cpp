/*
 * Holds one subaction's table entry and its event script between loading and writing back. The
 * constructor copies the entry, takes the script's offset from that copy and has the script
 * decoded into shared records. Later changes touch the entry copy, the script list or the records,
 * and the script's bytes reach a data block only through write_events.
 */
#include "events/subaction.hpp"

#include <algorithm>

#include "events/field_lookup.hpp"
#include "util/data_block_range.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

constexpr bits::Field kNameOffset = field_of(kSubactionEntryFields, "name_offset");
constexpr bits::Field kEventsOffset = field_of(kSubactionEntryFields, "events_offset");

// Checks the size before copying, since the field reads count on all six 32-bit words being there.
Bytes entry_copy(std::span<const std::uint8_t> entry) {
    if (entry.size() != Subaction::kEntrySize) {
        throw Error("a subaction entry needs " + std::to_string(Subaction::kEntrySize) + " bytes, not " +
                    std::to_string(entry.size()));
    }
    return Bytes(entry.begin(), entry.end());
}

}  // namespace

// The entry copy must exist before the body runs, because events_offset() reads from it. A wrong
// entry size therefore throws before any event is decoded.
Subaction::Subaction(std::span<const std::uint8_t> entry, std::size_t index, std::string name,
                     std::span<const std::uint8_t> data_block, EventRegistry& registry)
    : data(entry_copy(entry)), index(index), name(std::move(name)) {
    get_events(data_block, events_offset(), registry);
}

std::uint32_t Subaction::name_offset() const { return static_cast<std::uint32_t>(bits::read_field(data, kNameOffset)); }

std::uint32_t Subaction::events_offset() const {
    return static_cast<std::uint32_t>(bits::read_field(data, kEventsOffset));
}

// Changes the entry copy only; the records keep their own offsets, and those decide where
// write_events puts them.
void Subaction::write_events_offset(std::uint32_t value) { bits::write_field(data, kEventsOffset, value); }

void Subaction::add_event(std::size_t position, std::shared_ptr<EventRecord> record) {
    // A position equal to the script's size is allowed and appends: a script of 3 takes positions
    // 0 to 3.
    if (position > script.size()) {
        throw Error("subaction " + std::to_string(index) + ": cannot add an event at position " +
                    std::to_string(position) + " of a script of " + std::to_string(script.size()));
    }
    script.insert(script.begin() + static_cast<std::ptrdiff_t>(position), std::move(record));
}

void Subaction::write_events(std::span<std::uint8_t> data_block) const {
    for (const auto& record : script) {
        // Each record is checked just before its own copy, so when one is refused the records
        // ahead of it are already in the block.
        check_data_block_range(data_block.size(), record->offset, record->data.size(),
                               "subaction " + std::to_string(index) + " event");
        std::copy(record->data.begin(), record->data.end(),
                  data_block.begin() + static_cast<std::ptrdiff_t>(record->offset));
    }
}

void Subaction::add_hitbox_tags(const std::vector<std::string>& new_tags) {
    for (const auto& hitbox : hitboxes) hitbox->add_tags(new_tags);
}

void Subaction::add_throw_tags(const std::vector<std::string>& new_tags) {
    for (const auto& throw_event : throws) throw_event->add_tags(new_tags);
}

}  // namespace pebble
