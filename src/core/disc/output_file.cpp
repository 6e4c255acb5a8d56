#include "disc/output_file.hpp"

#include <algorithm>

#include "disc/piece_merging.hpp"
#include "disc/range_copy.hpp"
#include "disc/source_image.hpp"

namespace pebble {

OutputFile::OutputFile(const std::filesystem::path& output, CopyMethod method, std::shared_ptr<PartialFolder> folder)
    : file_(output, "the output image", std::move(folder)), method_(method) {}

void OutputFile::write(const ImageLayout& layout, const SourceImage& source, const PieceWritten& written) {
    static const Bytes zeros(1 << 16, 0);
    std::uint64_t position = 0;
    // Reported after every piece and every part of a long copy, so a stop asked for by `written`
    // is seen within one part.
    const auto wrote = [&](std::uint64_t bytes) {
        position += bytes;
        if (written) written(position, layout.length());
    };
    RangeCopier copier(file_, method_, wrote);
    for (const ImageLayout::Piece& piece : merged_pieces(layout)) {
        switch (piece.kind) {
            case ImageLayout::Kind::memory:
                file_.write(std::span(piece.data->data() + piece.start, piece.length));
                wrote(piece.length);
                break;
            case ImageLayout::Kind::source:
                copier.copy(source, piece.start, piece.length, position);
                break;
            case ImageLayout::Kind::file:
                copier.copy(*piece.file, piece.start, piece.length, position);
                break;
            case ImageLayout::Kind::zeros:
                for (std::uint64_t left = piece.length; left > 0;) {
                    const std::uint64_t part = std::min<std::uint64_t>(left, zeros.size());
                    file_.write(std::span(zeros.data(), part));
                    left -= part;
                    wrote(part);
                }
                break;
        }
    }
    file_.close();
}

}  // namespace pebble
