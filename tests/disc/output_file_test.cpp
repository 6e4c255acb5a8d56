#include "disc/output_file.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "disc/image_layout.hpp"
#include "disc/source_image.hpp"
#include "support/temp_folder.hpp"
#include "disc/tiny_image.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

namespace fs = std::filesystem;

const Bytes kSourceBytes = test::counting(0x300, 1);
const Bytes kEarlierOutput{'o', 'l', 'd'};

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

TEST(OutputFile, FailedRunLeavesTheEarlierOutputAndNoPartialFile) {
    test::TempFolder folder;
    write_whole_file(folder / "source.iso", kSourceBytes);
    write_whole_file(folder / "out.iso", kEarlierOutput);
    const SourceImage source(folder / "source.iso");
    ImageLayout layout(source);
    {
        OutputFile output(folder / "out.iso");
        output.write(layout, source);
        // The finished image waits under the output's own name, beside it.
        EXPECT_EQ(output.partial().filename(), "out.iso");
        EXPECT_EQ(output.partial().parent_path().parent_path(), folder.path());
        EXPECT_EQ(read_whole_file(output.partial()), kSourceBytes);
    }
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"out.iso", "source.iso"}));
    EXPECT_EQ(read_whole_file(folder / "out.iso"), kEarlierOutput);
}

TEST(OutputFile, CommitReplacesTheOutputWithTheStreamedLayout) {
    test::TempFolder folder;
    write_whole_file(folder / "source.iso", kSourceBytes);
    write_whole_file(folder / "out.iso", kEarlierOutput);
    write_whole_file(folder / "bystander.bin", kEarlierOutput);
    // What an earlier run may have left under the old partial name is neither used nor touched.
    fs::create_symlink(folder / "bystander.bin", folder / "out.iso.partial");
    const SourceImage source(folder / "source.iso");
    ImageLayout layout(source);
    layout.write(0x10, Bytes(0x20, 0xAA));
    layout.fill_zeros(0x100, 0x10);
    layout.copy_from_source(0x200, 0x2F0, 0x10);
    layout.write(0x400, Bytes(4, 0xBB));  // past the source's end
    layout.truncate(0x402);
    OutputFile output(folder / "out.iso");
    output.write(layout, source);
    EXPECT_EQ(read_whole_file(folder / "out.iso"), kEarlierOutput) << "replaced before the commit";
    output.commit();
    EXPECT_EQ(read_whole_file(folder / "out.iso"), layout.read(0, layout.length()));
    EXPECT_EQ(read_whole_file(folder / "bystander.bin"), kEarlierOutput);
    EXPECT_EQ(names_in(folder.path()),
              (std::set<std::string>{"bystander.bin", "out.iso", "out.iso.partial", "source.iso"}));
}

// Ranges that keep their place within a block (cloned where the file system shares blocks), ones
// that do not, a file beside the program, buffers and zeros: every way gives the layout's bytes.
TEST(OutputFile, EveryCopyMethodWritesTheSameBytes) {
    test::TempFolder folder;
    constexpr std::uint64_t kBlock = 0x10000;  // at least any file system's block
    const Bytes source_bytes = test::counting(8 * kBlock + 0x123, 5);
    write_whole_file(folder / "source.iso", source_bytes);
    write_whole_file(folder / "beside.bin", test::counting(3 * kBlock + 7, 0x77));
    const SourceImage source(folder / "source.iso");
    ImageLayout layout(source);
    layout.copy_from_source(2 * kBlock, 4 * kBlock, 2 * kBlock + 0x55);    // shifted by whole blocks
    layout.copy_from_source(4 * kBlock + 0x55, 0x31, kBlock);              // shifted off the blocks
    layout.write(5 * kBlock + 0x55, Bytes(0x20, 0xAA));
    layout.write_file(6 * kBlock, std::make_shared<const OpenedFile>(folder / "beside.bin", "the file"));
    layout.fill_zeros(source_bytes.size() + 0x40, 0x10000);
    const Bytes expected = layout.read(0, layout.length());
    for (const CopyMethod method : {CopyMethod::clone, CopyMethod::kernel, CopyMethod::plain}) {
        SCOPED_TRACE(static_cast<int>(method));
        OutputFile output(folder / "out.iso", method);
        output.write(layout, source);
        output.commit();
        EXPECT_EQ(read_whole_file(folder / "out.iso"), expected);
    }
}

// The source cut short by someone else after it was opened: whichever way the ranges are copied,
// the write stops with an error naming the source and the place, and leaves no partial file.
TEST(OutputFile, SourceCutShortWhileCopyingIsAnErrorForEveryCopyMethod) {
    constexpr std::uint64_t kBlock = 0x10000;
    for (const CopyMethod method : {CopyMethod::clone, CopyMethod::kernel, CopyMethod::plain}) {
        SCOPED_TRACE(static_cast<int>(method));
        test::TempFolder folder;
        write_whole_file(folder / "source.iso", test::counting(8 * kBlock, 3));
        const SourceImage source(folder / "source.iso");
        ImageLayout layout(source);
        layout.write(0x10, Bytes(0x20, 0xAA));
        fs::resize_file(folder / "source.iso", 3 * kBlock + 0x40);
        std::string message = "no error";
        try {
            OutputFile output(folder / "out.iso", method);
            output.write(layout, source);
        } catch (const Error& error) {
            message = error.what();
        }
        EXPECT_EQ(message, "cannot read the source image " + (folder / "source.iso").string() + " at 0x30040: unexpected end of file");
        EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"source.iso"}));
    }
}

// A stop asked for while one long range is copied lands within a part of it, whichever way it is
// copied: the write reports in parts, stops at the first report that throws and leaves nothing.
TEST(OutputFile, LongCopiesReportInPartsAndStopAtOnce) {
    constexpr std::uint64_t kLength = 300ull << 20;  // larger than any part, sparse so cheap
    for (const CopyMethod method : {CopyMethod::clone, CopyMethod::kernel, CopyMethod::plain}) {
        SCOPED_TRACE(static_cast<int>(method));
        test::TempFolder folder;
        write_whole_file(folder / "source.iso", {});
        fs::resize_file(folder / "source.iso", kLength);
        const SourceImage source(folder / "source.iso");
        const ImageLayout layout(source);
        std::uint64_t first_report = 0;
        std::string message = "no error";
        try {
            OutputFile output(folder / "out.iso", method);
            output.write(layout, source, [&](std::uint64_t done, std::uint64_t) {
                first_report = done;
                throw Error("stopped");
            });
        } catch (const Error& error) {
            message = error.what();
        }
        EXPECT_EQ(message, "stopped");
        EXPECT_GT(first_report, 0u);
        EXPECT_LT(first_report, kLength);
        EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"source.iso"}));
    }
}

}  // namespace
}  // namespace pebble
