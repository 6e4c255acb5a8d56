/*
 * Refuses a byte range that does not fit inside a data block.
 */
#include "util/data_block_range.hpp"

#include "util/bytes.hpp"
#include "util/error.hpp"

namespace pebble {

void check_data_block_range(std::uint64_t data_block_size, std::uint64_t offset, std::uint64_t size,
                            const std::string& what) {
    // Subtracting once the offset is known to fit avoids the overflow that offset + size could
    // have.
    if (offset > data_block_size || size > data_block_size - offset) {
        throw Error(what + " at " + hex(offset) + " (" + std::to_string(size) +
                    " bytes) goes past the end of the data block (" + hex(data_block_size) + ")");
    }
}

}  // namespace pebble
