/*
 * Reads and writes bit fields of up to 64 bits in a byte buffer treated as one big-endian number,
 * where bit 0 is the lowest bit of the last byte. Word and record access are thin layers that
 * compute a bit offset and pass it to get_value or set_value. Both of those check the range before
 * touching a byte, so a field that does not fit throws and leaves the buffer unchanged.
 */
#include "util/bitfield.hpp"

#include <algorithm>
#include <string>

#include "util/bytes.hpp"
#include "util/error.hpp"

namespace pebble::bits {
namespace {

void check_positions(std::size_t buffer_size, unsigned offset, unsigned size) {
    // The sum is made in 64 bits so that a large offset cannot wrap round and pass. In a 4-byte
    // buffer, offset 28 with size 4 ends at 32 and fits; size 5 throws.
    if (size > 64 || std::uint64_t{offset} + size > std::uint64_t{buffer_size} * 8) {
        throw Error("bit field " + std::to_string(offset) + "+" + std::to_string(size) + " lies outside a " +
                    std::to_string(buffer_size) + "-byte buffer");
    }
}

std::size_t byte_of(std::size_t buffer_size, unsigned position) { return buffer_size - 1 - position / 8; }

}  // namespace

// A field covers bytes `first`..`last` counted from the buffer's end; these work a byte at a time.
// `shift` is where the field starts within byte `first`, so byte first+k holds the value's bits
// from 8k - shift up.
std::uint64_t get_value(std::span<const std::uint8_t> buffer, unsigned offset, unsigned size) {
    check_positions(buffer.size(), offset, size);
    // Without this return, size - 1 below would wrap for an empty field at offset 0.
    if (size == 0) return 0;
    const unsigned first = offset / 8;
    const unsigned last = (offset + size - 1) / 8;
    const int shift = static_cast<int>(offset % 8);
    std::uint64_t value = 0;
    // For bytes AB CD (hex), offset 4 and size 8, CD gives 0C and AB gives AB0; together they make
    // ABC, which the final mask cuts to BC.
    for (unsigned index = first; index <= last; ++index) {
        const std::uint64_t byte = buffer[byte_of(buffer.size(), 8 * index)];
        const int at = 8 * static_cast<int>(index - first) - shift;
        if (at < 0) {
            value |= byte >> -at;
        } else if (at < 64) {
            value |= byte << at;
        }
    }
    // Shifting a 64-bit value by 64 is undefined, so a full-width field skips the mask.
    return size < 64 ? value & ((std::uint64_t{1} << size) - 1) : value;
}

void set_value(std::span<std::uint8_t> buffer, unsigned offset, unsigned size, std::int64_t value) {
    check_positions(buffer.size(), offset, size);
    if (size == 0) return;
    // A negative value becomes its two's complement bits, and bits above the field's size are
    // dropped silently: -1 in a 4-bit field reads back as 15.
    const auto bits = static_cast<std::uint64_t>(value);
    const unsigned first = offset / 8;
    const unsigned last = (offset + size - 1) / 8;
    const int shift = static_cast<int>(offset % 8);
    for (unsigned index = first; index <= last; ++index) {
        const int at = 8 * static_cast<int>(index - first) - shift;
        // This byte's bits j with 0 <= at + j < size belong to the field.
        const int low = std::max(0, -at);
        const int high = std::min(8, static_cast<int>(size) - at);
        // With offset 4 and size 8 the masks are F0 for the last byte and 0F for the one before
        // it, so neighbouring fields keep their bits.
        const auto mask = static_cast<std::uint8_t>(((1u << high) - 1) & ~((1u << low) - 1));
        const auto part = static_cast<std::uint8_t>(at < 0 ? bits << -at : bits >> at);
        std::uint8_t& byte = buffer[byte_of(buffer.size(), 8 * index)];
        byte = static_cast<std::uint8_t>((byte & ~mask) | (part & mask));
    }
}

// Words count from the buffer's end here: index 0 is the last four bytes.
std::uint32_t to_word(std::span<const std::uint8_t> buffer, unsigned index) {
    return static_cast<std::uint32_t>(get_value(buffer, 32 * index, 32));
}

void set_word(std::span<std::uint8_t> buffer, std::uint32_t value, unsigned index) {
    set_value(buffer, 32 * index, 32, value);
}

unsigned field_position(const Field& field, std::size_t record_size) {
    const std::size_t words = record_size / 4;
    if (field.word >= words || field.low > field.high) {
        throw Error("field " + std::string(field.name) + " does not fit a " + std::to_string(record_size) +
                    "-byte record");
    }
    // Field words count from the record's start, so the order is turned round: in an 8-byte
    // record, word 0 with low 3 gives 32 * 1 + 3 = 35.
    return static_cast<unsigned>(32 * (words - 1 - field.word) + field.low);
}

std::uint64_t read_field(std::span<const std::uint8_t> record, const Field& field) {
    return get_value(record, field_position(field, record.size()), field.width());
}

void write_field(std::span<std::uint8_t> record, const Field& field, std::int64_t value) {
    set_value(record, field_position(field, record.size()), field.width(), value);
}

}  // namespace pebble::bits
