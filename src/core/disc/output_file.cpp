#include "disc/output_file.hpp"

#include "disc/output_stream.hpp"
#include "disc/piece_merging.hpp"
#include "disc/source_image.hpp"

namespace pebble {

OutputFile::OutputFile(const std::filesystem::path& output, CopyMethod method, std::shared_ptr<PartialFolder> folder)
    : file_(output, "the output image", std::move(folder)), method_(method) {}

void OutputFile::write(const ImageLayout& layout, const SourceImage& source, const Progress& progress,
                       SourceFingerprint* fingerprint) {
    const std::uint64_t total = layout.length();
    OutputStream stream(
        file_, method_,
        [&](std::uint64_t position) {
            if (progress) progress(position, total);
        },
        fingerprint);
    for (const ImageLayout::Piece& piece : merged_pieces(layout)) {
        switch (piece.kind) {
            case ImageLayout::Kind::memory:
                stream.append(std::span(piece.data->data() + piece.start, piece.length));
                break;
            case ImageLayout::Kind::source: stream.copy(source, piece.start, piece.length); break;
            case ImageLayout::Kind::file: stream.copy(*piece.file, piece.start, piece.length); break;
            case ImageLayout::Kind::zeros: stream.append_zeros(piece.length); break;
        }
    }
    stream.finish();
    file_.close();
    if (progress) progress(total, total);
}

}  // namespace pebble
