#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pebble {

using Bytes = std::vector<std::uint8_t>;
// A disc file's data buffer: shared by the file-table entry and every view that edits it in place.
using SharedBytes = std::shared_ptr<Bytes>;

std::string hex(std::uint64_t value);

// Throws Error "<what> at 0x.. (N bytes) goes past the end (0x..)".
[[noreturn]] void throw_past_the_end(std::size_t buffer_size, std::uint64_t offset, std::uint64_t size,
                                     std::string_view what);

// Throws Error "<what> at 0x.. (N bytes) goes past the end (0x..)" unless [offset, offset+size) fits.
// Inline, and the message made only on failure: the codecs check every word they touch.
inline void check_range(std::size_t buffer_size, std::uint64_t offset, std::uint64_t size, std::string_view what) {
    if (offset > buffer_size || size > buffer_size - offset) throw_past_the_end(buffer_size, offset, size, what);
}

inline std::uint16_t read_be16(std::span<const std::uint8_t> data, std::size_t offset) {
    check_range(data.size(), offset, 2, "16-bit word");
    return static_cast<std::uint16_t>(data[offset] << 8 | data[offset + 1]);
}

inline std::uint32_t read_be32(std::span<const std::uint8_t> data, std::size_t offset) {
    check_range(data.size(), offset, 4, "32-bit word");
    return std::uint32_t{data[offset]} << 24 | std::uint32_t{data[offset + 1]} << 16 |
           std::uint32_t{data[offset + 2]} << 8 | std::uint32_t{data[offset + 3]};
}

inline void write_be16(std::span<std::uint8_t> data, std::size_t offset, std::uint16_t value) {
    check_range(data.size(), offset, 2, "16-bit word");
    data[offset] = static_cast<std::uint8_t>(value >> 8);
    data[offset + 1] = static_cast<std::uint8_t>(value);
}

inline void write_be32(std::span<std::uint8_t> data, std::size_t offset, std::uint32_t value) {
    check_range(data.size(), offset, 4, "32-bit word");
    for (int i = 0; i < 4; ++i) data[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Bytes [offset, offset+size) of `data`, checked.
inline std::span<const std::uint8_t> slice(std::span<const std::uint8_t> data, std::size_t offset, std::size_t size,
                                           std::string_view what) {
    check_range(data.size(), offset, size, what);
    return data.subspan(offset, size);
}

}  // namespace pebble
