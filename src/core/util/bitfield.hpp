#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pebble::bits {

// Bit positions count from bit 0 of the buffer's last byte towards its front: the buffer read as
// one big-endian number N has N's bit p at position p. Word index i is the big-endian word whose
// last byte sits 4*i bytes before the buffer's end. Fields wider than 64 bits are not needed.
// Every operation refuses (throws Error) a position outside the buffer.

std::uint64_t get_value(std::span<const std::uint8_t> buffer, unsigned offset, unsigned size);
// Stores the low `size` bits of `value` (two's complement for a negative one); other bits stay.
void set_value(std::span<std::uint8_t> buffer, unsigned offset, unsigned size, std::int64_t value);

std::uint32_t to_word(std::span<const std::uint8_t> buffer, unsigned index = 0);
void set_word(std::span<std::uint8_t> buffer, std::uint32_t value, unsigned index = 0);

// A named field of a record, in the record's own terms: bits `high`..`low` of its big-endian
// 32-bit word `word`, counted from 0 at the record's start, bit 31 being the word's top bit.
// `high` may pass 31 for a field that runs on into the word before (e.g. bytes 2..5).
struct Field {
    std::string_view name;
    unsigned word;
    unsigned high;
    unsigned low;
    std::string_view label = {};  // how the log and the spoiler page name it, where they show it

    constexpr unsigned width() const { return high - low + 1; }
};

// Codec position of the field's lowest bit inside a record of `record_size` bytes.
unsigned field_position(const Field& field, std::size_t record_size);
std::uint64_t read_field(std::span<const std::uint8_t> record, const Field& field);
void write_field(std::span<std::uint8_t> record, const Field& field, std::int64_t value);

// Lookup of a field by its command-language name in a record kind's table.
template <std::size_t N>
constexpr std::optional<Field> find_field(const Field (&table)[N], std::string_view name) {
    for (const Field& field : table)
        if (field.name == name) return field;
    return std::nullopt;
}

}  // namespace pebble::bits
