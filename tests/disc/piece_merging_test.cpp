/*
 * Checks that merged_pieces joins neighbouring pieces of an ImageLayout where one continues the
 * other, without changing the bytes they stand for. Each case edits a fresh layout over a
 * 0x100-byte source through its `build` function. The test then compares the merged pieces with
 * the expected shapes, and rebuilds the image from the pieces to compare it with the layout's own
 * read. The shapes catch wrong joins and splits, and the bytes catch wrong positions inside
 * buffers.
 */
#include "disc/piece_merging.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "disc/source_image.hpp"
#include "disc/tiny_image.hpp"
#include "support/temp_folder.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

using Kind = ImageLayout::Kind;

// What a merged piece must look like; `start` is not compared for memory pieces (slices of a
// buffer start wherever the buffer had them).
struct Shape {
    Kind kind;
    std::uint64_t start;
    std::uint64_t length;
    bool operator==(const Shape&) const = default;
};

// Lets GoogleTest print readable shapes when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Shape& shape) {
    return out << "{kind " << static_cast<int>(shape.kind) << ", start " << shape.start << ", length " << shape.length
               << "}";
}

struct MergeCase {
    std::string name;
    // The second argument makes a file on disk from a number; cases that need no file ignore it.
    std::function<void(ImageLayout&, const std::function<std::shared_ptr<const OpenedFile>(int)>&)> build;
    std::vector<Shape> expected;
};

constexpr std::uint64_t kSourceSize = 0x100;

class PieceMergingTest : public ::testing::Test {
protected:
    PieceMergingTest() {
        write_whole_file(folder / "source.iso", test::counting(kSourceSize, 1));
        source = std::make_unique<SourceImage>(folder / "source.iso");
    }

    std::shared_ptr<const OpenedFile> file(int number) {
        const auto path = folder / ("file" + std::to_string(number) + ".bin");
        // The number sets the first byte, 0x40 for file 1 and 0x80 for file 2, so mixing the two
        // up changes the result. Calling this again with the same number rewrites the file and
        // returns a separate object.
        write_whole_file(path, test::counting(0x10, static_cast<std::uint8_t>(0x40 * number)));
        return std::make_shared<const OpenedFile>(path, "the file");
    }

    // The bytes the merged pieces stand for, one after the other.
    Bytes streamed(const std::vector<ImageLayout::Piece>& pieces) const {
        Bytes out;
        for (const ImageLayout::Piece& piece : pieces) {
            // The part starts out as zeros, so a piece of kind zeros needs no branch below.
            Bytes part(piece.length, 0);
            if (piece.kind == Kind::memory) {
                // For a memory piece, `start` is a position in its buffer, which may be longer
                // than the piece.
                std::copy_n(piece.data->begin() + static_cast<std::ptrdiff_t>(piece.start), piece.length, part.begin());
            } else if (piece.kind == Kind::source) {
                source->read_into(piece.start, part);
            } else if (piece.kind == Kind::file) {
                piece.file->read_into(piece.start, part);
            }
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    test::TempFolder folder;
    std::unique_ptr<SourceImage> source;
};

TEST_F(PieceMergingTest, JoinsWhatContinuesAndKeepsTheBytes) {
    // The source from `from` to its end, at its own place: rest(0x80) starts at 0x80 and is 0x80
    // long.
    const auto rest = [](std::uint64_t from) { return Shape{Kind::source, from, kSourceSize - from}; };
    const MergeCase cases[] = {
        {"an untouched image is one copy", [](ImageLayout&, auto&) {}, {rest(0)}},
        {"copies of a range onto itself join the gaps around them",
         [](ImageLayout& layout, auto&) {
             // Source and image offsets are equal here, so each piece begins where the one before
             // it ended in the source, and all of them join.
             layout.copy_from_source(0x10, 0x10, 0x10);
             layout.copy_from_source(0x20, 0x20, 0x30);
         },
         {rest(0)}},
        {"files moved together by the same distance stay one copy",
         [](ImageLayout& layout, auto&) {
             // Each copy lies 0x10 further on than its source. The source ranges 0x30 to 0x50,
             // 0x50 to 0x68 and 0x68 to 0x70 follow on, giving one piece of 0x40 bytes.
             layout.copy_from_source(0x40, 0x30, 0x20);
             layout.copy_from_source(0x60, 0x50, 0x18);
             layout.copy_from_source(0x78, 0x68, 0x08);
         },
         {{Kind::source, 0, 0x40}, {Kind::source, 0x30, 0x40}, rest(0x80)}},
        {"files swapped stay apart",
         [](ImageLayout& layout, auto&) {
             // The source position jumps at every border: from 0x40 to 0x50, from 0x60 back to
             // 0x40, and from 0x50 to 0x60. Nothing may join, even though all four pieces come
             // from the source.
             layout.copy_from_source(0x40, 0x50, 0x10);
             layout.copy_from_source(0x50, 0x40, 0x10);
         },
         {{Kind::source, 0, 0x40}, {Kind::source, 0x50, 0x10}, {Kind::source, 0x40, 0x10}, rest(0x60)}},
        {"overlapping writes keep their own buffers, the later one winning",
         [](ImageLayout& layout, auto&) {
             // The first buffer covers 0x10 to 0x30. The second cuts it at 0x18 and 0x20, and the
             // third takes over from 0x2C, so 0x08 and 0x0C bytes of the first remain.
             layout.write(0x10, Bytes(0x20, 0xA1));
             layout.write(0x18, Bytes(0x08, 0xB2));
             layout.write(0x2C, Bytes(0x10, 0xC3));
         },
         {{Kind::source, 0, 0x10},
          {Kind::memory, 0, 0x08},
          {Kind::memory, 0, 0x08},
          {Kind::memory, 0, 0x0C},
          {Kind::memory, 0, 0x10},
          rest(0x3C)}},
        {"a write past the end: source, zeros in one run, the bytes",
         [](ImageLayout& layout, auto&) {
             // The explicit zeros at 0x110 to 0x120 join the gaps on both sides, so one run covers
             // 0x100 to 0x140.
             layout.fill_zeros(kSourceSize + 0x10, 0x10);
             layout.write(kSourceSize + 0x40, Bytes(4, 0xD4));
         },
         {rest(0), {Kind::zeros, 0, 0x40}, {Kind::memory, 0, 4}}},
        {"files stay apart, a file's own parts join",
         [](ImageLayout& layout, auto& file) {
             // One opened file is placed twice with another between them, so its two pieces are
             // not neighbours.
             const auto first = file(1);
             layout.write_file(0x20, first);
             layout.write_file(0x30, file(2));
             layout.write_file(0x40, first);
         },
         {{Kind::source, 0, 0x20}, {Kind::file, 0, 0x10}, {Kind::file, 0, 0x10}, {Kind::file, 0, 0x10}, rest(0x50)}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageLayout layout(*source);
        c.build(layout, [&](int number) { return file(number); });
        const std::vector<ImageLayout::Piece> pieces = merged_pieces(layout);
        std::vector<Shape> shapes;
        for (const ImageLayout::Piece& piece : pieces) {
            // The start is kept for source and file pieces and set to 0 for the rest, matching the
            // expected shapes.
            shapes.push_back(
                {piece.kind, piece.kind == Kind::source || piece.kind == Kind::file ? piece.start : 0, piece.length});
        }
        EXPECT_EQ(shapes, c.expected);
        // Since a memory piece's start was dropped above, only this comparison notices a slice
        // taken from the wrong part of a buffer.
        EXPECT_EQ(streamed(pieces), layout.read(0, layout.length()));
    }
}

}  // namespace
}  // namespace pebble
