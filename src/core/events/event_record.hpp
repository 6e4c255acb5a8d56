#pragma once

#include <cstdint>
#include <string_view>

#include "util/bitfield.hpp"
#include "util/bytes.hpp"

namespace pebble {

// One event of a subaction script: its own copy of the event's raw bytes, exactly as long as the
// event, and where they came from. Fields are read and written inside `data` through the
// bit-field codec, so a record never changes length and is written back byte for byte.
// Records are shared by their script, a per-kind list and a registry, and never copied.
class EventRecord {
public:
    EventRecord(Bytes data, std::uint32_t offset) : data(std::move(data)), offset(offset) {}
    virtual ~EventRecord() = default;
    EventRecord(const EventRecord&) = delete;
    EventRecord& operator=(const EventRecord&) = delete;

    // The record's class, as the event tables name it ("Hitbox", "Rumble", ...).
    virtual std::string_view class_name() const = 0;

    Bytes data;
    std::uint32_t offset;  // data-block offset of the first byte (a file offset for projectile hitboxes)

protected:
    // Refuses bytes that are not `size` long: field positions depend on the record's length.
    static Bytes sized(Bytes data, std::size_t size, std::string_view class_name);

    std::uint64_t read(const bits::Field& field) const { return bits::read_field(data, field); }
    void write(const bits::Field& field, std::int64_t value) { bits::write_field(data, field, value); }
};

}  // namespace pebble
