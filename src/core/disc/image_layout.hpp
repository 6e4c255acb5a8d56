#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "util/bytes.hpp"

namespace pebble {

class OpenedFile;
class SourceImage;

// The output image as pieces laid over the source: every write covers what was there, later
// writes win, and whatever no write covers keeps the source's byte at that position (zero past
// the source's end). Nothing is copied until the image is streamed out, so an unchanged file
// costs no memory.
class ImageLayout {
public:
    enum class Kind { memory, source, zeros, file };
    struct Piece {
        Kind kind;
        std::uint64_t length;
        SharedBytes data;                                  // memory: the bytes, from `start`
        std::uint64_t start = 0;                           // memory: index into data; source, file: offset in that file
        std::shared_ptr<const OpenedFile> file = nullptr;  // file: the file beside the program
    };

    explicit ImageLayout(const SourceImage& source);

    void write(std::uint64_t offset, SharedBytes data);
    void write(std::uint64_t offset, Bytes data);
    void copy_from_source(std::uint64_t offset, std::uint64_t source_offset, std::uint64_t length);
    // The whole of `file`, read only when the image is streamed out.
    void write_file(std::uint64_t offset, std::shared_ptr<const OpenedFile> file);
    void fill_zeros(std::uint64_t offset, std::uint64_t length);

    // The image's current bytes at [offset, offset+size).
    Bytes read(std::uint64_t offset, std::uint64_t size) const;

    // The image ends at `length`; pieces behind it are dropped.
    void truncate(std::uint64_t length);
    std::uint64_t length() const { return length_; }

    // Calls visit(piece) for consecutive pieces covering [0, length()), gaps included, in order.
    template <typename Visit>
    void for_each_piece(Visit&& visit) const;

private:
    void place(std::uint64_t offset, Piece piece);
    Piece gap(std::uint64_t offset, std::uint64_t length) const;

    const SourceImage& source_;
    std::map<std::uint64_t, Piece> pieces_;  // by start offset, never overlapping
    std::uint64_t length_;
};

template <typename Visit>
void ImageLayout::for_each_piece(Visit&& visit) const {
    std::uint64_t position = 0;
    const auto visit_gaps = [&](std::uint64_t end) {
        while (position < end) {
            const Piece piece = gap(position, end - position);
            visit(piece);
            position += piece.length;
        }
    };
    for (const auto& [offset, piece] : pieces_) {
        visit_gaps(offset);
        visit(piece);
        position = offset + piece.length;
    }
    visit_gaps(length_);
}

}  // namespace pebble
