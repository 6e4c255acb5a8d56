// wit, an independent reader of GameCube images, on the sample image and the command's output.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fighter_archive.hpp"
#include "run/file_table_reader.hpp"
#include "run/sample_run.hpp"
#include "support/program_paths.hpp"
#include "util/file_io.hpp"
#include "util/version.hpp"

namespace pebble::test {
namespace {

// Entries in the file table with the root counted as one of them, which is why the listing test
// adds 1 to the folders and files.
constexpr std::uint32_t kSampleEntries = 1212;

// What wit reports, keyed by the path below files/ so that it can be looked up with the paths of
// our own table reader.
struct WitListing {
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> files;  // path -> offset, size
    std::uint32_t folders = 0;
};

// Lines of `wit files -ll`: "  4a41a8+   1dcb    7627  files/audio/akaneia.hps" for a file,
// "      -       - N=51     files/audio/" for a folder.
WitListing parse_listing(const std::string& text) {
    // Captures the hexadecimal offset, the hexadecimal size and the path. The decimal column
    // repeats the size (1dcb is 7627) and is matched but not captured. The path may not end in a
    // slash, which keeps folders out.
    static const std::regex file_line(R"(^\s*([0-9a-f]+)\+?\s+([0-9a-f]+)\s+\d+\s+files/(.*[^/])$)");
    // Needs a name between files/ and the last slash, so a line for files/ itself, the root, is
    // not counted.
    static const std::regex folder_line(R"(^\s*-\s+-\s+N=\d+\s+files/.+/$)");
    WitListing listing;
    std::istringstream lines(text);
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        // Lines that fit neither pattern, such as headings, are passed over without an error; the
        // totals checked by the tests would reveal an entry lost this way.
        if (std::regex_match(line, match, file_line)) {
            // Both columns are read in base 16. A path listed twice would keep its last values and
            // leave the count one short.
            listing.files[match[3]] = {std::stoul(match[1], nullptr, 16), std::stoul(match[2], nullptr, 16)};
        } else if (std::regex_match(line, folder_line)) {
            ++listing.folders;
        }
    }
    return listing;
}

TEST(WitReading, ListsEveryFileAtTheOffsetAndSizeOfItsTable) {
    const SampleRun sample(1);
    ASSERT_EQ(sample.cli({"melee.iso", "out.iso", "abc", ""}).exit_code, 0);
    for (const char* image : {"melee.iso", "out.iso"}) {
        SCOPED_TRACE(image);
        const FileTable table = read_file_table(sample.read(image));
        ASSERT_EQ(table.entry_count, kSampleEntries);

        const ProgramResult wit = sample.run({"wit", "files", "-ll", "--pmode", "none", image});
        ASSERT_EQ(wit.exit_code, 0) << wit;
        const WitListing listing = parse_listing(wit.out);
        // The root has an entry in the table but is not in `folders`, hence the 1.
        EXPECT_EQ(1 + listing.folders + listing.files.size(), kSampleEntries);
        EXPECT_EQ(listing.files.size(), table.files.size());
        for (const TableFile& file : table.files) {
            SCOPED_TRACE(file.path);
            const auto listed = listing.files.find(file.path);
            // Stops the test on a missing path, because the next line reads through the iterator.
            ASSERT_NE(listed, listing.files.end());
            EXPECT_EQ(listed->second, std::make_pair(file.offset, file.size));
        }
    }
}

// The console reads the disc in 4-byte words: replacements whose sizes are not multiples of 4
// (the blank movie, the kit's files, every song) must not move a file off a word boundary. wit
// and our own reader of the table agree, and the plain reference build lays the files out alike.
TEST(WitReading, EveryFileStartsOnAWordWhateverTheReplacementsWeigh) {
    const SampleRun sample(2, true);
    // Paths are relative to the sample folder, and the songs found below are added in the same
    // form, so one loop can read and rewrite them.
    std::vector<std::filesystem::path> replacements = {"Data/blank.mth", "Textures/Title Screen/GmTtAll-pebble.usd",
                                                       "Textures/CSS/MnSlChr-rando.usd", "Data/GrPs-patched.usd"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sample / "music")) {
        if (entry.is_regular_file()) replacements.push_back(std::filesystem::relative(entry.path(), sample.folder()));
    }
    std::size_t count = 0;
    for (const std::filesystem::path& path : replacements) {
        std::string bytes = sample.read(path);
        // Goes 1, 2, 3, 1 and so on, so neighbouring files in the list get different remainders
        // and none ends up a multiple of 4.
        const std::size_t remainder = count++ % 3 + 1;  // 1 to 3 bytes past a multiple of 4
        // Adds 0 to 3 bytes. With 10 bytes and a wanted remainder of 1, 10 % 4 is 2 and (1 + 4 -
        // 2) % 4 is 3, giving 13 bytes, which leaves 1.
        bytes.append((remainder + 4 - bytes.size() % 4) % 4, '\x5A');
        write_whole_file(sample / path, Bytes(bytes.begin(), bytes.end()));
    }
    // Makes sure the source starts out aligned, so a misplaced file found later must come from the
    // run.
    for (const TableFile& file : read_file_table(sample.read("melee.iso")).files)
        ASSERT_EQ(file.offset % 4, 0u) << file.path;

    ASSERT_EQ(sample.cli({"melee.iso", "out.iso", "odd sizes", ""}).exit_code, 0);
    const FileTable table = read_file_table(sample.read("out.iso"));
    const ProgramResult wit = sample.run({"wit", "files", "-ll", "--pmode", "none", "out.iso"});
    ASSERT_EQ(wit.exit_code, 0) << wit;
    const WitListing listing = parse_listing(wit.out);
    ASSERT_EQ(listing.files.size(), table.files.size());
    std::size_t unaligned_sizes = 0;
    for (const TableFile& file : table.files) {
        SCOPED_TRACE(file.path);
        EXPECT_EQ(file.offset % 4, 0u);
        // at() throws for a path wit did not list, which GoogleTest reports as a failure of this
        // test.
        EXPECT_EQ(listing.files.at(file.path).first % 4, 0u);
        if (file.size % 4 != 0) ++unaligned_sizes;
    }
    // Without this the test could pass on rounded sizes: a table that gave each file a multiple of
    // 4 would be aligned but would misstate the lengths.
    EXPECT_GT(unaligned_sizes, 40u) << "the movies, kit files and songs keep their exact sizes";

    // Gets the same source and the same seed text as the run above; with another seed the two
    // images could not be expected to match.
    const ProgramResult oracle =
        sample.run({"python3", (std::filesystem::path(kTestsDir) / "run/reference_build.py").string(), "melee.iso",
                    "expected.iso", "odd sizes"});
    ASSERT_EQ(oracle.exit_code, 0) << oracle;
    const std::string ours = sample.read("out.iso");
    const std::string expected = sample.read("expected.iso");
    EXPECT_TRUE(ours == expected) << first_difference(ours, expected);
}

TEST(WitReading, ExtractsTheTitleBannerExecutableAndInstalledFiles) {
    const SampleRun sample;
    ASSERT_EQ(sample.cli({"melee.iso", "out.iso", "Pebble 7", ""}).exit_code, 0);
    const ProgramResult wit = sample.run({"wit", "extract", "-q", "--pmode", "none", "out.iso", "extracted"});
    ASSERT_EQ(wit.exit_code, 0) << wit;

    const std::string header = sample.read("extracted/sys/boot.bin");
    std::string title = "Pebblestorm v" PEBBLE_VERSION " by Quenwick";
    // The title field runs from 0x20 to 0x400, that is 0x3E0 or 992 bytes. Padding to the full
    // length also proves that nothing of the old title remains behind the new one.
    title.resize(992, '\0');
    EXPECT_EQ(header.substr(0x20, 992), title);
    // Past the title, the rest of boot.bin must be exactly what the source image has there.
    EXPECT_EQ(header.substr(0x400), sample.read("melee.iso").substr(0x400, header.size() - 0x400));

    std::string banner = sample.read("Data/opening_ref.bnr");
    std::string line = "Pebble 7 - Pebblestorm v" PEBBLE_VERSION;
    line.resize(64, '\0');
    // The line is padded to 64 bytes and replaces 64 bytes, so the banner keeps its length and the
    // zeros cover the remainder of the earlier text.
    banner.replace(0x1860, 64, line);
    EXPECT_EQ(sample.read("extracted/files/opening.bnr"), banner);
    EXPECT_FALSE(std::filesystem::exists(sample / "Data/opening.bnr")) << "the banner is made in memory";

    // wit cuts the executable by its header, which now declares the extra section: the patched
    // executable with those three words, then the section's 32 bytes of the region (zeros).
    std::string executable = sample.read("Data/patched.dol");
    // In the DOL header these three words describe data section 8: its file offset (0x1C + 8 * 4 =
    // 0x3C), its load address (0x64 + 8 * 4 = 0x84) and its size (0xAC + 8 * 4 = 0xCC). The
    // explicit length 4 is needed because the text contains zero bytes.
    executable.replace(0x3C, 4, std::string("\x00\x43\x85\xE0", 4));
    executable.replace(0x84, 4, std::string("\x80\x4D\xEC\x00", 4));
    executable.replace(0xCC, 4, std::string("\x00\x00\x00\x20", 4));
    // The 32 bytes match the size 0x20 written into the header just above.
    executable.append(32, '\0');
    EXPECT_TRUE(sample.read("extracted/sys/main.dol") == executable) << "sys/main.dol differs";

    // Two different movies in the image are both expected to hold the one blank movie, byte for
    // byte.
    const std::pair<const char*, const char*> installed[] = {
        {"files/MvHowto.mth", "Data/blank.mth"},
        {"files/MvOmake15.mth", "Data/blank.mth"},
    };
    for (const auto& [in_image, beside] : installed) {
        SCOPED_TRACE(in_image);
        EXPECT_EQ(sample.read(std::filesystem::path("extracted") / in_image), sample.read(beside));
    }
    // These are recoloured after they are installed; the colour tests compare them outside their targets.
    const std::pair<const char*, const char*> recoloured[] = {
        {"files/GmTtAll.usd", "Textures/Title Screen/GmTtAll-pebble.usd"},
        {"files/MnSlChr.usd", "Textures/CSS/MnSlChr-rando.usd"},
        {"files/GrPs.usd", "Data/GrPs-patched.usd"},
    };
    for (const auto& [in_image, beside] : recoloured) {
        SCOPED_TRACE(in_image);
        // Colours are changed in place, so the length is still that of the installed file even
        // where the bytes differ.
        EXPECT_EQ(sample.read(std::filesystem::path("extracted") / in_image).size(), sample.read(beside).size());
    }
}

TEST(WitReading, ExtractsTheSampleImage) {
    const SampleRun sample;
    const ProgramResult wit = sample.run({"wit", "extract", "-q", "--pmode", "none", "melee.iso", "extracted"});
    ASSERT_EQ(wit.exit_code, 0) << wit;
    // Builds the archive afresh and compares it with what wit took out of the image, so this
    // checks both the image's layout and the data stored at that place.
    const Bytes archive = sample::fighter_archive("PlMr.dat", 0);
    EXPECT_EQ(sample.read("extracted/files/PlMr.dat"), std::string(archive.begin(), archive.end()));
}

}  // namespace
}  // namespace pebble::test
