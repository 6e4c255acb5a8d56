/*
 * Flattens a layout into a list of pieces for output, growing the last one while the next
 * continues it and starting a new one otherwise.
 */
#include "disc/piece_merging.hpp"

namespace pebble {
namespace {

using Piece = ImageLayout::Piece;
using Kind = ImageLayout::Kind;

bool continues(const Piece& before, const Piece& after) {
    if (before.kind != after.kind) return false;
    switch (after.kind) {
        case Kind::zeros: return true;
        // A source piece at 0x1000 of length 0x200 is continued only by one starting at 0x1200.
        case Kind::source: return after.start == before.start + before.length;
        case Kind::file: return after.file == before.file && after.start == before.start + before.length;
        case Kind::memory: return false;
    }
    return false;
}

}  // namespace

std::vector<Piece> merged_pieces(const ImageLayout& layout) {
    std::vector<Piece> pieces;
    layout.for_each_piece([&](const Piece& piece) {
        // Skipped so that an empty piece cannot separate two that continue each other.
        if (piece.length == 0) return;
        if (!pieces.empty() && continues(pieces.back(), piece)) {
            pieces.back().length += piece.length;
        } else {
            pieces.push_back(piece);
        }
    });
    return pieces;
}

}  // namespace pebble
