#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pebble {

using Bytes = std::vector<std::uint8_t>;
// A disc file's data buffer: shared by the file-table entry and every view that edits it in place.
using SharedBytes = std::shared_ptr<Bytes>;

std::string hex(std::uint64_t value);

// Throws Error "<what> at 0x.. (N bytes) goes past the end (0x..)" unless [offset, offset+size) fits.
void check_range(std::size_t buffer_size, std::uint64_t offset, std::uint64_t size, const std::string& what);

std::uint8_t read_u8(std::span<const std::uint8_t> data, std::size_t offset);
std::uint16_t read_be16(std::span<const std::uint8_t> data, std::size_t offset);
std::uint32_t read_be32(std::span<const std::uint8_t> data, std::size_t offset);
void write_be16(std::span<std::uint8_t> data, std::size_t offset, std::uint16_t value);
void write_be32(std::span<std::uint8_t> data, std::size_t offset, std::uint32_t value);

// Bytes [offset, offset+size) of `data`, checked.
std::span<const std::uint8_t> slice(std::span<const std::uint8_t> data, std::size_t offset, std::size_t size,
                                    const std::string& what);

}  // namespace pebble
