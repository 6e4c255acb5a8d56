#include "disc/file_placement.hpp"

#include <algorithm>
#include <utility>

#include "util/error.hpp"

namespace pebble {
namespace {

ImageRange range_of(const MeleeFile& file, std::uint64_t offset, std::uint64_t size) {
    return {"file " + file.name, offset, size};
}

// Moves entries[from] to position `to`; every other entry keeps its order.
std::size_t move_entry(std::vector<MeleeFile>& entries, std::size_t from, std::size_t to) {
    const auto at = [&](std::size_t i) { return entries.begin() + static_cast<std::ptrdiff_t>(i); };
    if (to < from) std::rotate(at(to), at(from), at(from + 1));
    if (to > from) std::rotate(at(from), at(from + 1), at(to + 1));
    return to;
}

// The console's disc interface reads whole 4-byte words, so a file must start where it could be
// read; moves are rounded towards the later position: a delta of -15 moves by -12, of 3 by 4.
std::int64_t aligned_move(std::int64_t delta) {
    constexpr std::int64_t kUnit = kFileAlignment;
    return delta >= 0 ? (delta + kUnit - 1) / kUnit * kUnit : -(-delta / kUnit * kUnit);
}

// Behind every file and every fixed range, on a word boundary: where a file goes that fits
// nowhere else.
std::uint32_t image_end(const std::vector<MeleeFile>& entries, std::size_t except, std::span<const ImageRange> fixed) {
    std::uint64_t end = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i != except) end = std::max(end, std::uint64_t{entries[i].offset()} + entries[i].size());
    for (const ImageRange& range : fixed) end = std::max(end, range.end());
    end = (end + kFileAlignment - 1) / kFileAlignment * kFileAlignment;
    if (end > UINT32_MAX) throw Error("no room for " + entries[except].name + " behind the image's end");
    return static_cast<std::uint32_t>(end);
}

}  // namespace

std::size_t place_file(std::vector<MeleeFile>& entries, std::size_t index, std::uint32_t new_size,
                       std::span<const ImageRange> fixed) {
    MeleeFile& file = entries[index];
    const std::uint32_t old_offset = file.offset();
    const std::uint32_t old_size = file.size();
    const std::int64_t delta = std::int64_t{new_size} - old_size;
    const std::int64_t move = aligned_move(delta);

    bool clear = first_overlap(range_of(file, old_offset, new_size), fixed) == nullptr;
    std::vector<std::pair<std::size_t, std::uint32_t>> moves;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MeleeFile& other = entries[i];
        if (i == index || other.offset() < old_offset || (other.offset() == old_offset && old_size > 0)) continue;
        const std::int64_t moved = std::int64_t{other.offset()} + move;
        if (moved < 0 || moved > UINT32_MAX)
            throw Error("replacing " + file.name + " moves " + other.name + " off the disc");
        moves.emplace_back(i, static_cast<std::uint32_t>(moved));
        if (first_overlap(range_of(other, moved, other.size()), fixed)) clear = false;
    }
    file.set_size(new_size);

    if (clear) {
        std::size_t first_tie = index;  // the files that shared its offset lie just before it
        while (first_tie > 0 && entries[first_tie - 1].offset() == old_offset) --first_tie;
        for (const auto& [i, offset] : moves) entries[i].set_offset(offset);
        return delta > 0 && old_size == 0 ? move_entry(entries, index, first_tie) : index;
    }
    if (new_size <= old_size) return index;
    file.set_offset(image_end(entries, index, fixed));
    return move_entry(entries, index, entries.size() - 1);
}

}  // namespace pebble
