#pragma once

#include <cstdint>
#include <string>

namespace pebble {

// Throws Error "<what> at 0x.. (N bytes) goes past the end of the data block (0x..)" unless
// [offset, offset+size) lies inside a data block of `data_block_size` bytes.
void check_data_block_range(std::uint64_t data_block_size, std::uint64_t offset, std::uint64_t size,
                            const std::string& what);

}  // namespace pebble
