/*
 * Formats numbers as uppercase hex and builds the error that the header's inline range checks
 * throw on failure.
 */
#include "util/bytes.hpp"

#include <cstdio>

#include "util/error.hpp"

namespace pebble {

std::string hex(std::uint64_t value) {
    // The prefix, 16 digits and the terminator need 19 characters.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

void throw_past_the_end(std::size_t buffer_size, std::uint64_t offset, std::uint64_t size, std::string_view what) {
    throw Error(std::string(what) + " at " + hex(offset) + " (" + std::to_string(size) + " bytes) goes past the end (" +
                hex(buffer_size) + ")");
}

}  // namespace pebble
