#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "disc/banner.hpp"
#include "disc/output_file.hpp"
#include "disc/tiny_disc.hpp"
#include "support/thrown_message.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

using test::TinyFile;

constexpr std::uint64_t kGranule = 0x8000;

void put(Bytes& image, std::uint64_t offset, const Bytes& bytes) {
    if (offset + bytes.size() > image.size()) image.resize(offset + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The finished image by the plain steps, on a copy of the source: the title, the table for the
// files as they now stand, every file in offset order (table order for ties), zero bytes from the
// furthest end of a file or the table up to the granule, and the cut there.
Bytes expected_output(Bytes image, const std::vector<TinyFile>& files) {
    Bytes title(992, 0);
    std::copy(kGameTitle.begin(), kGameTitle.end(), title.begin());
    put(image, 0x20, title);
    put(image, test::kTinyFstOffset, test::file_table(files));
    std::vector<TinyFile> stored;
    std::copy_if(files.begin(), files.end(), std::back_inserter(stored),
                 [](const TinyFile& f) { return !f.directory; });
    std::stable_sort(stored.begin(), stored.end(),
                     [](const TinyFile& a, const TinyFile& b) { return a.offset < b.offset; });
    std::uint64_t position = test::kTinyFstOffset + test::file_table(files).size();
    for (const TinyFile& file : stored) {
        put(image, file.offset, file.data);
        position = std::max<std::uint64_t>(position, file.offset + file.data.size());
    }
    for (; position % kGranule != 0; ++position) put(image, position, Bytes{0});
    image.resize(position);
    return image;
}

struct Replacement {
    std::string name;
    Bytes data;
};

class BuildIsoTest : public test::TinyDiscTest {
protected:
    // Opens the source afresh, sets the title, changes b.dat in place, makes the replacements,
    // commits the image to a real file and gives that file's bytes. Replacements from files are
    // removed from their folder before the commit: the image streams them from the opened file.
    Bytes build(const std::vector<Replacement>& replacements, bool from_files = false) {
        DiscImage disc(source_path(), [this](const std::string& line) { messages.push_back(line); });
        set_game_name(disc, kGameTitle);
        (*disc.file_data(*disc.find_file("b.dat")))[0] = 0x5A;
        for (const Replacement& r : replacements) {
            if (from_files) {
                write_whole_file(folder / "new.bin", r.data);
                disc.replace_file(r.name, folder / "new.bin");
                std::filesystem::remove(folder / "new.bin");
            } else {
                disc.replace_file_data(r.name, std::make_shared<Bytes>(r.data));
            }
        }
        OutputFile output(folder / "out.iso");
        disc.build_iso();
        output.write(disc.layout(), disc.source());
        output.commit();
        return read_whole_file(folder / "out.iso");
    }

    // standard_files() with b.dat's in-place change, the given new offsets and new data.
    static std::vector<TinyFile> files_after(const std::vector<std::pair<std::string, std::uint32_t>>& offsets,
                                             const std::vector<Replacement>& replacements) {
        std::vector<TinyFile> files = standard_files();
        for (TinyFile& file : files) {
            if (file.name == "b.dat") file.data[0] = 0x5A;
            for (const auto& [name, offset] : offsets) {
                if (file.name == name) file.offset = offset;
            }
            for (const Replacement& r : replacements) {
                if (file.name == r.name) file.data = r.data;
            }
        }
        return files;
    }
};

TEST_F(BuildIsoTest, OutputIsTheSourceWithTheTableAndFilesLaidOverIt) {
    const struct {
        std::string name;
        std::vector<Replacement> replacements;
        std::vector<std::pair<std::string, std::uint32_t>> moved;
        std::uint64_t length;
    } cases[] = {
        {"no replacement: the source's tail behind the last file is cut", {}, {}, 0x8000},
        {"a file grows past the source's end",
         {{"e.dat", test::counting(0x9000, 0x11)}},
         {{"b.dat", 0xDFF8}, {"d.dat", 0xEFF8}},
         0x10000},
        {"a shorter file: zeros replace source bytes up to the granule",
         {{"a.dat", test::counting(0x10, 0x22)}},
         {{"e.dat", 0x47E0}, {"b.dat", 0x4FE0}, {"d.dat", 0x5FE0}},
         0x8000},
        {"the last file ends on the granule past the source: no padding",
         {{"d.dat", test::counting(0xA000, 0x33)}},
         {},
         0x10000},
        {"the last file ends on the granule inside the source: no padding",
         {{"d.dat", test::counting(0x2000, 0x44)}},
         {},
         0x8000},
        {"two replacements",
         {{"c.dat", test::counting(0x30, 0x55)}, {"b.dat", test::counting(0x8, 0x66)}},
         {{"a.dat", 0x4030}, {"e.dat", 0x4830}, {"b.dat", 0x5030}, {"d.dat", 0x5FF8}},
         0x8000},
    };
    for (const auto& c : cases) {
        for (const bool from_files : {false, true}) {
            SCOPED_TRACE(c.name + (from_files ? ", replaced from files" : ""));
            const Bytes output = build(c.replacements, from_files);
            EXPECT_EQ(output.size(), c.length);
            EXPECT_TRUE(output == expected_output(source_bytes, files_after(c.moved, c.replacements)));
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST_F(BuildIsoTest, AReplacementThatShrankSinceItWasOpenedFailsTheCommit) {
    const auto data_file = folder / "new.bin";
    write_whole_file(data_file, test::counting(0x100, 0x11));
    DiscImage disc(source_path(), [](const std::string&) {});
    disc.replace_file("b.dat", data_file);
    std::filesystem::resize_file(data_file, 0x80);
    OutputFile output(folder / "out.iso");
    disc.build_iso();
    EXPECT_EQ(test::thrown_message([&] { output.write(disc.layout(), disc.source()); }),
              "cannot read b.dat's replacement " + data_file.string() + " at 0x80: unexpected end of file");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.iso"));
}

}  // namespace
}  // namespace pebble
