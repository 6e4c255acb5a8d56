#include "util/bytes.hpp"

#include <cstdio>

#include "util/error.hpp"

namespace pebble {

std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

void check_range(std::size_t buffer_size, std::uint64_t offset, std::uint64_t size, const std::string& what) {
    if (offset > buffer_size || size > buffer_size - offset) {
        throw Error(what + " at " + hex(offset) + " (" + std::to_string(size) + " bytes) goes past the end (" +
                    hex(buffer_size) + ")");
    }
}

std::uint8_t read_u8(std::span<const std::uint8_t> data, std::size_t offset) {
    check_range(data.size(), offset, 1, "byte");
    return data[offset];
}

std::uint16_t read_be16(std::span<const std::uint8_t> data, std::size_t offset) {
    check_range(data.size(), offset, 2, "16-bit word");
    return static_cast<std::uint16_t>(data[offset] << 8 | data[offset + 1]);
}

std::uint32_t read_be32(std::span<const std::uint8_t> data, std::size_t offset) {
    check_range(data.size(), offset, 4, "32-bit word");
    return std::uint32_t{data[offset]} << 24 | std::uint32_t{data[offset + 1]} << 16 |
           std::uint32_t{data[offset + 2]} << 8 | std::uint32_t{data[offset + 3]};
}

void write_be16(std::span<std::uint8_t> data, std::size_t offset, std::uint16_t value) {
    check_range(data.size(), offset, 2, "16-bit word");
    data[offset] = static_cast<std::uint8_t>(value >> 8);
    data[offset + 1] = static_cast<std::uint8_t>(value);
}

void write_be32(std::span<std::uint8_t> data, std::size_t offset, std::uint32_t value) {
    check_range(data.size(), offset, 4, "32-bit word");
    for (int i = 0; i < 4; ++i) data[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::span<const std::uint8_t> slice(std::span<const std::uint8_t> data, std::size_t offset, std::size_t size,
                                    const std::string& what) {
    check_range(data.size(), offset, size, what);
    return data.subspan(offset, size);
}

}  // namespace pebble
