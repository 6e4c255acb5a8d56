#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pebble {

// A stretch of the image that one thing occupies: the header, the executable region, the file
// table or a file. Empty ranges occupy nothing.
struct ImageRange {
    std::string what;  // for messages: "file table", "file PlMr.dat"
    std::uint64_t offset;
    std::uint64_t size;

    std::uint64_t end() const { return offset + size; }
    bool overlaps(const ImageRange& other) const {
        return size > 0 && other.size > 0 && offset < other.end() && other.offset < end();
    }
    // "file a.dat at 0x4000 (48 bytes)"
    std::string described() const;
};

// Refuses two non-empty ranges that share a byte: "<owner>'s <range> overlaps its <range>".
void check_no_overlap(std::vector<ImageRange> ranges, const std::string& owner);

// The first of `fixed` that `range` overlaps, or null.
const ImageRange* first_overlap(const ImageRange& range, std::span<const ImageRange> fixed);

}  // namespace pebble
