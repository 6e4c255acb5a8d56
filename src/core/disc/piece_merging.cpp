#include "disc/piece_merging.hpp"

#include <algorithm>
#include <memory>

namespace pebble {
namespace {

using Piece = ImageLayout::Piece;
using Kind = ImageLayout::Kind;

// Separate buffers are joined only while the result stays this small: large ones gain nothing
// from it, and the copies never hold more than the small buffers already do.
constexpr std::uint64_t kMaxJoinedBuffer = 1 << 20;

bool continues(const Piece& before, const Piece& after) {
    if (before.kind != after.kind) return false;
    switch (after.kind) {
        case Kind::zeros:
            return true;
        case Kind::source:
            return after.start == before.start + before.length;
        case Kind::file:
            return after.file == before.file && after.start == before.start + before.length;
        case Kind::memory:
            return false;  // separate buffers: joined by copying, below
    }
    return false;
}

bool joinable_buffers(const Piece& before, const Piece& after) {
    return before.kind == Kind::memory && after.kind == Kind::memory &&
           before.length + after.length <= kMaxJoinedBuffer;
}

void append(Bytes& data, const Piece& piece) {
    const auto first = piece.data->begin() + static_cast<std::ptrdiff_t>(piece.start);
    data.insert(data.end(), first, first + static_cast<std::ptrdiff_t>(piece.length));
}

// Puts `after` behind `before` in a buffer of `before`'s own. A buffer only this list holds (the
// layout holds every other) was made here and is extended in place, so a long row of small
// pieces is copied once, not over and over.
void join(Piece& before, const Piece& after) {
    if (before.data.use_count() != 1) {
        auto data = std::make_shared<Bytes>();
        data->reserve(before.length + after.length);
        append(*data, before);
        before = Piece{Kind::memory, before.length, std::move(data)};
    }
    append(*before.data, after);
    before.length += after.length;
}

}  // namespace

std::vector<Piece> merged_pieces(const ImageLayout& layout) {
    std::vector<Piece> pieces;
    layout.for_each_piece([&](const Piece& piece) {
        if (piece.length == 0) return;
        if (!pieces.empty() && continues(pieces.back(), piece)) {
            pieces.back().length += piece.length;
        } else if (!pieces.empty() && joinable_buffers(pieces.back(), piece)) {
            join(pieces.back(), piece);
        } else {
            pieces.push_back(piece);
        }
    });
    return pieces;
}

}  // namespace pebble
