/*
 * Walks a layout's merged pieces front to back and turns each one into the single sink call that
 * fits its kind.
 */
#include "disc/image_sink.hpp"

#include "disc/image_layout.hpp"
#include "disc/piece_merging.hpp"
#include "disc/source_image.hpp"

namespace pebble {

void send_pieces(const ImageLayout& layout, const SourceImage& source, ImageSink& sink) {
    std::uint64_t at = 0;
    for (const ImageLayout::Piece& piece : merged_pieces(layout)) {
        switch (piece.kind) {
            case ImageLayout::Kind::memory: sink.bytes(at, piece.data, piece.start, piece.length); break;
            case ImageLayout::Kind::source: sink.span(at, source, piece.start, piece.length); break;
            case ImageLayout::Kind::file: sink.span(at, *piece.file, piece.start, piece.length); break;
            case ImageLayout::Kind::zeros: sink.zeros(at, piece.length); break;
        }
        // Pieces carry no output offset of their own: each starts where the lengths before it add
        // up to.
        at += piece.length;
    }
}

}  // namespace pebble
