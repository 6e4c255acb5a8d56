#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "disc/image_sink.hpp"

namespace pebble {

// The finished image as the list of its pieces, recorded instead of written: what a browser needs
// to assemble its download without a copy of the image in memory. Buffers are kept, not copied;
// files are named by path, to be sliced where they are read.
class RecordedImage : public ImageSink {
public:
    enum class Kind { span, bytes, zeros };
    struct Piece {
        Kind kind;
        std::uint64_t at;  // offset in the output
        std::uint64_t length;
        std::filesystem::path file;  // span: the file it is read from
        std::uint64_t offset = 0;    // span: where in `file`; bytes: where in `data`
        SharedBytes data;            // bytes: the run's buffer
    };

    void span(std::uint64_t at, const OpenedFile& file, std::uint64_t offset, std::uint64_t length) override;
    void bytes(std::uint64_t at, const SharedBytes& data, std::uint64_t start, std::uint64_t length) override;
    void zeros(std::uint64_t at, std::uint64_t length) override;

    const std::vector<Piece>& pieces() const { return pieces_; }
    // The image's length: where its last piece ends.
    std::uint64_t length() const { return pieces_.empty() ? 0 : pieces_.back().at + pieces_.back().length; }

private:
    std::vector<Piece> pieces_;
};

}  // namespace pebble
