#include "disc/output_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "disc/image_layout.hpp"
#include "disc/source_image.hpp"
#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"
#include "disc/tiny_image.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

namespace fs = std::filesystem;

const Bytes kSourceBytes = test::counting(0x300, 1);
const Bytes kEarlierOutput{'o', 'l', 'd'};

TEST(OutputFile, RefusesTheSourceItselfAndAMissingFolder) {
    test::TempFolder folder;
    // Named so that the output "game.iso" would write its partial file over the source.
    const fs::path source_path = folder / "game.iso.partial";
    write_whole_file(source_path, kSourceBytes);
    fs::create_symlink(source_path, folder / "link.iso");
    fs::create_hard_link(source_path, folder / "hard.iso");
    const SourceImage source(source_path);
    const struct {
        std::string name;
        fs::path output;
        std::string message;
    } cases[] = {
        {"same path", source_path,
         "the output image " + source_path.string() + " is the source image itself; choose another path"},
        {"symbolic link", folder / "link.iso",
         "the output image " + (folder / "link.iso").string() + " is the source image itself; choose another path"},
        {"hard link", folder / "hard.iso",
         "the output image " + (folder / "hard.iso").string() + " is the source image itself; choose another path"},
        {"partial file is the source", folder / "game.iso",
         "the output image " + (folder / "game.iso").string() + " is the source image itself; choose another path"},
        {"missing folder", folder / "missing" / "out.iso",
         "the output folder " + (folder / "missing").string() + " does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::thrown_message([&] { OutputFile(c.output, source); }), c.message);
        EXPECT_EQ(read_whole_file(source_path), kSourceBytes);
    }
}

TEST(OutputFile, FailedRunLeavesTheEarlierOutputAndNoPartialFile) {
    test::TempFolder folder;
    write_whole_file(folder / "source.iso", kSourceBytes);
    write_whole_file(folder / "out.iso", kEarlierOutput);
    const SourceImage source(folder / "source.iso");
    {
        OutputFile output(folder / "out.iso", source);
        EXPECT_TRUE(fs::exists(folder / "out.iso.partial"));
    }
    EXPECT_FALSE(fs::exists(folder / "out.iso.partial"));
    EXPECT_EQ(read_whole_file(folder / "out.iso"), kEarlierOutput);
}

TEST(OutputFile, CommitReplacesTheOutputWithTheStreamedLayout) {
    test::TempFolder folder;
    write_whole_file(folder / "source.iso", kSourceBytes);
    write_whole_file(folder / "out.iso", kEarlierOutput);
    write_whole_file(folder / "bystander.bin", kEarlierOutput);
    // A partial file left behind as a link must be replaced, never written through.
    fs::create_symlink(folder / "bystander.bin", folder / "out.iso.partial");
    const SourceImage source(folder / "source.iso");
    ImageLayout layout(source);
    layout.write(0x10, Bytes(0x20, 0xAA));
    layout.fill_zeros(0x100, 0x10);
    layout.copy_from_source(0x200, 0x2F0, 0x10);
    layout.write(0x400, Bytes(4, 0xBB));  // past the source's end
    layout.truncate(0x402);
    OutputFile output(folder / "out.iso", source);
    output.commit(layout, source);
    EXPECT_EQ(read_whole_file(folder / "out.iso"), layout.read(0, layout.length()));
    EXPECT_EQ(read_whole_file(folder / "bystander.bin"), kEarlierOutput);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "out.iso.partial")));
}

}  // namespace
}  // namespace pebble
