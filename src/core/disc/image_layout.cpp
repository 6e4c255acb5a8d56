/*
 * Describes an image as pieces laid over a source, without building it in memory. pieces_ maps an
 * image offset to the piece that starts there, and pieces never overlap; what they leave uncovered
 * is a gap that shows the source's bytes at the same offset, or zeros behind its end. The write,
 * copy and fill methods record where bytes come from and all go through place, so the latest write
 * wins. read then gathers the bytes piece by piece.
 */
#include "disc/image_layout.hpp"

#include <algorithm>
#include <cstring>

#include "disc/source_image.hpp"

namespace pebble {
namespace {

// The part [skip, skip+length) of a piece.
ImageLayout::Piece sub_piece(const ImageLayout::Piece& piece, std::uint64_t skip, std::uint64_t length) {
    ImageLayout::Piece part = piece;
    part.length = length;
    // `start` counts within the piece's own buffer, file or source, so cutting off the front moves
    // it along; zeros have no position to move.
    if (piece.kind != ImageLayout::Kind::zeros) part.start += skip;
    return part;
}

}  // namespace

ImageLayout::ImageLayout(const SourceImage& source) : source_(source), length_(source.size()) {}

void ImageLayout::write(std::uint64_t offset, SharedBytes data) {
    // Taken before `data` is moved into the piece, after which the pointer can no longer be used.
    const std::uint64_t length = data->size();
    place(offset, Piece{Kind::memory, length, std::move(data)});
}

void ImageLayout::write(std::uint64_t offset, Bytes data) { write(offset, std::make_shared<Bytes>(std::move(data))); }

void ImageLayout::copy_from_source(std::uint64_t offset, std::uint64_t source_offset, std::uint64_t length) {
    place(offset, Piece{Kind::source, length, nullptr, source_offset});
}

void ImageLayout::write_file(std::uint64_t offset, std::shared_ptr<const OpenedFile> file) {
    const std::uint64_t length = file->size();
    place(offset, Piece{Kind::file, length, nullptr, 0, std::move(file)});
}

void ImageLayout::fill_zeros(std::uint64_t offset, std::uint64_t length) {
    place(offset, Piece{Kind::zeros, length, nullptr});
}

void ImageLayout::place(std::uint64_t offset, Piece piece) {
    if (piece.length == 0) return;
    const std::uint64_t end = offset + piece.length;
    // Cut every piece that overlaps [offset, end) down to the parts outside it.
    auto it = pieces_.lower_bound(offset);
    if (it != pieces_.begin()) {
        auto before = std::prev(it);
        // As pieces never overlap, the one directly before `offset` is the only earlier piece that
        // can reach past it.
        if (before->first + before->second.length > offset) it = before;
    }
    // Writing 20 bytes at 30 over a piece [0, 100) leaves [0, 30) and [50, 100), the latter with
    // its start 50 further on. The parts put back lie before `it`, so the loop does not meet them
    // again.
    while (it != pieces_.end() && it->first < end) {
        const std::uint64_t start = it->first;
        // Copied because the erase below destroys the piece its remaining parts are made from.
        const Piece old = it->second;
        const std::uint64_t old_end = start + old.length;
        it = pieces_.erase(it);
        if (start < offset) pieces_.emplace(start, sub_piece(old, 0, offset - start));
        if (old_end > end) pieces_.emplace(end, sub_piece(old, end - start, old_end - end));
    }
    pieces_.emplace(offset, std::move(piece));
    length_ = std::max(length_, end);
}

// The result can be shorter than `length`: with a source of 100 bytes, a gap of 30 at 90 gives 10
// source bytes, and asking again at 100 gives 20 zeros.
ImageLayout::Piece ImageLayout::gap(std::uint64_t offset, std::uint64_t length) const {
    if (offset >= source_.size()) return Piece{Kind::zeros, length, nullptr};
    // A gap that straddles the source's end is split there: source bytes, then zeros.
    return Piece{Kind::source, std::min(length, source_.size() - offset), nullptr, offset};
}

void ImageLayout::truncate(std::uint64_t length) {
    auto it = pieces_.lower_bound(length);
    if (it != pieces_.begin()) {
        auto before = std::prev(it);
        if (before->first + before->second.length > length) {
            before->second = sub_piece(before->second, 0, length - before->first);
        }
    }
    pieces_.erase(it, pieces_.end());
    // May also lengthen the image; the added space is then a gap.
    length_ = length;
}

Bytes ImageLayout::read(std::uint64_t offset, std::uint64_t size) const {
    check_range(length_, offset, size, "read of the image");
    Bytes out(size);
    std::uint64_t position = 0;
    const std::uint64_t end = offset + size;
    // `position` is a running sum, so the pieces must come in image order with the gaps included.
    // For 20 bytes at 10, a piece [0, 15) fills the first 5 from its byte 10, and a piece [15, 40)
    // fills the other 15 from its start.
    for_each_piece([&](const Piece& piece) {
        const std::uint64_t piece_start = position;
        position += piece.length;
        const std::uint64_t from = std::max(piece_start, offset);
        const std::uint64_t to = std::min(position, end);
        if (from >= to) return;
        const std::uint64_t skip = from - piece_start;
        std::span<std::uint8_t> target(out.data() + (from - offset), to - from);
        switch (piece.kind) {
            case Kind::memory:
                std::memcpy(target.data(), piece.data->data() + piece.start + skip, target.size());
                break;
            case Kind::source: source_.read_into(piece.start + skip, target); break;
            case Kind::file: piece.file->read_into(piece.start + skip, target); break;
            case Kind::zeros: std::fill(target.begin(), target.end(), 0); break;
        }
    });
    return out;
}

}  // namespace pebble
