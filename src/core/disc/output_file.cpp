#include "disc/output_file.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "disc/source_image.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// Copies in the kernel where it can (no trip through user space), else through a buffer.
void copy_range(PartialFile& out, const OpenedFile& source, std::uint64_t offset, std::uint64_t length) {
    loff_t from = static_cast<loff_t>(offset);
    while (length > 0) {
        const ssize_t done = ::copy_file_range(source.descriptor(), &from, out.descriptor(), nullptr, length, 0);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) break;
        length -= static_cast<std::uint64_t>(done);
    }
    static constexpr std::uint64_t kChunk = 4 << 20;
    Bytes buffer(std::min(length, kChunk));
    for (std::uint64_t at = static_cast<std::uint64_t>(from); length > 0;) {
        const std::uint64_t part = std::min(length, kChunk);
        source.read_into(at, std::span(buffer.data(), part));
        out.write(std::span(buffer.data(), part));
        at += part;
        length -= part;
    }
}

}  // namespace

OutputFile::OutputFile(const std::filesystem::path& output) : file_(output, "the output image") {}

void OutputFile::write(const ImageLayout& layout, const SourceImage& source, const PieceWritten& written) {
    static const Bytes zeros(1 << 16, 0);
    std::uint64_t done = 0;
    layout.for_each_piece([&](const ImageLayout::Piece& piece) {
        switch (piece.kind) {
            case ImageLayout::Kind::memory:
                file_.write(std::span(piece.data->data() + piece.start, piece.length));
                break;
            case ImageLayout::Kind::source:
                copy_range(file_, source, piece.start, piece.length);
                break;
            case ImageLayout::Kind::file:
                copy_range(file_, *piece.file, piece.start, piece.length);
                break;
            case ImageLayout::Kind::zeros:
                for (std::uint64_t left = piece.length; left > 0;) {
                    const std::uint64_t part = std::min<std::uint64_t>(left, zeros.size());
                    file_.write(std::span(zeros.data(), part));
                    left -= part;
                }
                break;
        }
        done += piece.length;
        if (written) written(done, layout.length());
    });
    file_.close();
}

}  // namespace pebble
