#include "disc/recorded_image.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "disc/image_layout.hpp"
#include "disc/output_file.hpp"
#include "disc/source_image.hpp"
#include "support/temp_folder.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

// Bytes that do not repeat, so a slice taken at a wrong offset shows.
Bytes random_bytes(std::size_t size, unsigned seed) {
    std::mt19937 draw(seed);
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(draw());
    return bytes;
}

// What a browser does with the record: slices of the files and the kept buffers, in order.
Bytes assembled(const RecordedImage& image) {
    Bytes bytes;
    for (const RecordedImage::Piece& piece : image.pieces()) {
        EXPECT_EQ(piece.at, bytes.size()) << "pieces follow each other without gaps";
        switch (piece.kind) {
            case RecordedImage::Kind::span: {
                const Bytes file = read_whole_file(piece.file);
                bytes.insert(bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(piece.offset),
                             file.begin() + static_cast<std::ptrdiff_t>(piece.offset + piece.length));
                break;
            }
            case RecordedImage::Kind::bytes:
                bytes.insert(bytes.end(), piece.data->begin() + static_cast<std::ptrdiff_t>(piece.offset),
                             piece.data->begin() + static_cast<std::ptrdiff_t>(piece.offset + piece.length));
                break;
            case RecordedImage::Kind::zeros: bytes.insert(bytes.end(), piece.length, 0); break;
        }
    }
    return bytes;
}

// Every kind of piece: the source moved and kept, a file beside the program, the run's buffers
// (one cut by a later write), zeros, and bytes past the source's end.
TEST(RecordedImage, ItsPiecesAssembleTheImageTheFileGetsAndKeepTheRunsBuffers) {
    test::TempFolder folder;
    write_whole_file(folder / "source.iso", random_bytes(0x3000, 1));
    write_whole_file(folder / "beside.bin", random_bytes(0x500, 2));
    const SourceImage source(folder / "source.iso");
    ImageLayout layout(source);
    const SharedBytes edited = std::make_shared<Bytes>(0x300, 0xAA);
    layout.write(0x100, edited);
    layout.write(0x200, Bytes(0x10, 0xBB));
    layout.copy_from_source(0x1000, 0x2851, 0x400);
    layout.write_file(0x1800, std::make_shared<const OpenedFile>(folder / "beside.bin", "the file"));
    layout.fill_zeros(0x2000, 0x123);
    layout.write(0x3100, Bytes(4, 0xCC));

    RecordedImage image;
    send_pieces(layout, source, image);
    OutputFile output(folder / "out.iso");
    output.write(layout, source);
    output.commit();

    EXPECT_EQ(image.length(), layout.length());
    EXPECT_TRUE(assembled(image) == read_whole_file(folder / "out.iso"));
    std::size_t kept = 0;
    for (const RecordedImage::Piece& piece : image.pieces()) kept += piece.data == edited ? 1 : 0;
    EXPECT_EQ(kept, 2) << "the buffer on both sides of the later write, not a copy";
}

}  // namespace
}  // namespace pebble
