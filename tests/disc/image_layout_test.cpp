/*
 * Checks ImageLayout against a reference that applies the same operations to a plain byte array.
 * Each case is a list of operations; the main test feeds every one to both the layout and the
 * Model, then compares the total length, the sum of the piece lengths and every possible read.
 * Both start from the same source bytes, which the fixture writes to disk and opens as a
 * SourceImage. A second test covers reads that go past the end.
 */
#include "disc/image_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "disc/source_image.hpp"
#include "disc/tiny_image.hpp"
#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

// Kept small because the main test reads every range: an image of 64 bytes already takes 65 * 66 /
// 2 = 2145 reads.
constexpr std::size_t kSourceSize = 64;

struct Op {
    enum Kind { write, copy, zeros, truncate, file } kind;  // file: `length` bytes from a file beside
    std::uint64_t offset;                                   // truncate: the new length
    std::uint64_t length = 0;
    std::uint64_t source_offset = 0;  // copy only
};

struct LayoutCase {
    std::string name;
    std::vector<Op> ops;
};

// The same operations on a plain byte array, the way a file would take them.
class Model {
public:
    // `source_` is declared before `image_`, so it is copied before the parameter is moved from.
    // Swapping the two members would leave `source_` with a moved-from buffer.
    explicit Model(Bytes source) : source_(source), image_(std::move(source)) {}

    void apply(const Op& op, const Bytes& data) {
        // For a truncate, `offset` is the new length and nothing is written, so it must return
        // before the growth step below.
        if (op.kind == Op::truncate) {
            image_.resize(op.offset);
            return;
        }
        // Growing fills with zeros, so a write of 8 bytes at 100 makes a 64-byte image 108 long,
        // with zeros in 64 to 99. The iterator is taken only afterwards, because resizing can
        // invalidate it.
        if (op.offset + op.length > image_.size()) image_.resize(op.offset + op.length, 0);
        const auto at = image_.begin() + static_cast<std::ptrdiff_t>(op.offset);
        switch (op.kind) {
            case Op::write:
            case Op::file: std::copy(data.begin(), data.end(), at); break;
            case Op::copy:
                // Copies read the untouched source, not the current image, so earlier writes never
                // show up in a later copy.
                std::copy_n(source_.begin() + static_cast<std::ptrdiff_t>(op.source_offset), op.length, at);
                break;
            default: std::fill_n(at, op.length, 0);
        }
    }
    const Bytes& image() const { return image_; }

private:
    Bytes source_;
    Bytes image_;
};

class ImageLayoutTest : public ::testing::Test {
protected:
    // The file must exist before SourceImage opens it. The default initialiser of `source_bytes`
    // has already run when this body starts.
    ImageLayoutTest() {
        write_whole_file(folder / "source.iso", source_bytes);
        source = std::make_unique<SourceImage>(folder / "source.iso");
    }

    test::TempFolder folder;
    Bytes source_bytes = test::counting(kSourceSize, 1);
    std::unique_ptr<SourceImage> source;
};

TEST_F(ImageLayoutTest, EveryReadMatchesAFileTakingTheSameOperations) {
    // In the case of a file cut at both ends, the file covers 4 to 34. The later operations leave
    // it 8 to 20 and 24 to 30, and the truncate keeps two bytes of the copy at 30.
    const std::vector<LayoutCase> cases = {
        {"later write wins over the same range", {{Op::write, 8, 8}, {Op::write, 8, 8}}},
        {"partial overlaps keep both outer ends", {{Op::write, 10, 10}, {Op::write, 4, 10}, {Op::write, 16, 10}}},
        {"a write inside a piece splits it in three", {{Op::write, 0, 40}, {Op::write, 10, 5}}},
        {"a write covers several pieces and the gaps between",
         {{Op::write, 2, 3}, {Op::write, 10, 3}, {Op::write, 20, 3}, {Op::write, 1, 30}}},
        {"source copies and zero fill are pieces too",
         {{Op::copy, 30, 10, 0}, {Op::zeros, 5, 10}, {Op::write, 12, 6}, {Op::copy, 0, 4, 60}}},
        {"a write past the source's end leaves zeros before it", {{Op::write, 100, 8}}},
        {"a gap straddles the source's end", {{Op::write, 50, 4}, {Op::write, 80, 4}}},
        {"a write straddles the source's end", {{Op::write, 60, 10}}},
        {"truncate in the middle of a piece", {{Op::write, 10, 20}, {Op::truncate, 20}}},
        {"truncate at the start of a piece", {{Op::write, 10, 10}, {Op::write, 20, 10}, {Op::truncate, 20}}},
        {"truncate inside the zero gap past the source", {{Op::write, 100, 8}, {Op::truncate, 90}}},
        {"truncate inside the source", {{Op::truncate, 33}}},
        {"an empty write changes nothing", {{Op::write, 10, 0}}},
        {"a file's piece is cut at both ends like the others",
         {{Op::file, 4, 30}, {Op::write, 2, 6}, {Op::write, 20, 4}, {Op::copy, 30, 8, 1}, {Op::truncate, 32}}},
        {"a file's piece past the source's end", {{Op::file, 70, 9}, {Op::file, 75, 2}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageLayout layout(*source);
        Model model(source_bytes);
        std::uint8_t first = 0x80;
        for (const Op& op : c.ops) {
            const Bytes data = test::counting(op.length, first);
            // Each operation starts its bytes 0x20 higher, so a rewrite of the same range is
            // visible. The step comes before the file name is built, which gives each file
            // operation in a case its own name: piece160.bin for the first operation, piece192.bin
            // for the second. A later file thus can't replace one the layout still uses.
            first = static_cast<std::uint8_t>(first + 0x20);
            model.apply(op, data);
            switch (op.kind) {
                case Op::write: layout.write(op.offset, data); break;
                case Op::copy: layout.copy_from_source(op.offset, op.source_offset, op.length); break;
                case Op::zeros: layout.fill_zeros(op.offset, op.length); break;
                case Op::truncate: layout.truncate(op.offset); break;
                case Op::file: {
                    const auto path = folder / ("piece" + std::to_string(first) + ".bin");
                    write_whole_file(path, data);
                    layout.write_file(op.offset, std::make_shared<const OpenedFile>(path, "the piece"));
                    break;
                }
            }
        }
        const Bytes& expected = model.image();
        // This stops the test on a mismatch, since the loops below take their bounds from the
        // model's length.
        ASSERT_EQ(layout.length(), expected.size());
        std::uint64_t streamed = 0;
        layout.for_each_piece([&](const ImageLayout::Piece& piece) { streamed += piece.length; });
        EXPECT_EQ(streamed, expected.size()) << "the pieces must cover the image exactly";
        // Both bounds include the end, so empty reads are covered too, even the one at the very
        // end of the image.
        for (std::size_t from = 0; from <= expected.size(); ++from) {
            for (std::size_t to = from; to <= expected.size(); ++to) {
                const Bytes part(expected.begin() + static_cast<std::ptrdiff_t>(from),
                                 expected.begin() + static_cast<std::ptrdiff_t>(to));
                ASSERT_EQ(layout.read(from, to - from), part) << "read of [" << from << ", " << to << ")";
            }
        }
    }
}

TEST_F(ImageLayoutTest, RefusesReadsPastTheEnd) {
    ImageLayout layout(*source);
    EXPECT_EQ(test::thrown_message([&] { layout.read(60, 8); }),
              "read of the image at 0x3C (8 bytes) goes past the end (0x40)");
    // The source still has bytes 30 to 33, but the limit is now the layout's length of 32.
    layout.truncate(32);
    EXPECT_THROW(layout.read(30, 4), Error);
}

}  // namespace
}  // namespace pebble
