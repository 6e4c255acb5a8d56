#pragma once

#include <cstdint>

#include "util/bytes.hpp"

namespace pebble {

class ImageLayout;
class OpenedFile;
class SourceImage;

// Where a finished image goes: the pieces it is assembled from, front to back, each at its offset
// in the output. A piece is a span of a file (the source image, or a file beside the program), bytes
// the run made, or zeros. The command line and the window write them into a file (OutputStream,
// with its copy methods and writer thread); a browser records them instead and builds its download
// from slices of the player's file and the run's buffers, copying nothing (RecordedImage).
class ImageSink {
public:
    virtual ~ImageSink() = default;

    // [offset, offset+length) of `file`, at `at`.
    virtual void span(std::uint64_t at, const OpenedFile& file, std::uint64_t offset, std::uint64_t length) = 0;
    // [start, start+length) of `data`, at `at`; the sink may keep `data` instead of copying it.
    virtual void bytes(std::uint64_t at, const SharedBytes& data, std::uint64_t start, std::uint64_t length) = 0;
    virtual void zeros(std::uint64_t at, std::uint64_t length) = 0;
};

// Hands the pieces of `layout` over `source` to `sink` in order, neighbours that continue each
// other joined.
void send_pieces(const ImageLayout& layout, const SourceImage& source, ImageSink& sink);

}  // namespace pebble
