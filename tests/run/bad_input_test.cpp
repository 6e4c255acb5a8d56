// Runs the command cannot do: each ends with one error line and leaves every file as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "run/file_table_reader.hpp"
#include "run/folder_snapshot.hpp"
#include "run/sample_run.hpp"
#include "sample_disc.hpp"
#include "util/bytes.hpp"
#include "util/file_io.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

const std::string kEarlierOutput = "an earlier output";
const std::string kUsage = "usage: pebblestorm [--log] [-C DIR] SOURCE OUTPUT SEED COMMANDS [BUILDCODE]\n";

void expect_same_files(FolderSnapshot before, FolderSnapshot after) {
    // The run writes the seed's banner beside the program before the steps that may fail after it.
    before.erase("Data/opening.bnr");
    after.erase("Data/opening.bnr");
    expect_unchanged(before, after);
}

// Runs the command with `arguments` and expects it to refuse with `message`, changing nothing:
// not the source, not an earlier output (in both places an output can go), no partial file left.
void expect_refused(const SampleRun& sample, const std::vector<std::string>& arguments, const std::string& message,
                    const std::string& printed = "") {
    for (const char* output : {"out.iso", "output.iso"}) {
        write_whole_file(sample / output, Bytes(kEarlierOutput.begin(), kEarlierOutput.end()));
    }
    const auto before = snapshot(sample.folder());
    const ProgramResult run = sample.cli(arguments);
    EXPECT_EQ(run.exit_code, 1) << run;
    EXPECT_EQ(run.err, "error: " + message + "\n");
    EXPECT_EQ(run.out, printed);
    expect_same_files(before, snapshot(sample.folder()));
}

// A changed copy of the sample image, as "bad.iso".
void write_bad_source(const SampleRun& sample, const std::function<void(Bytes&)>& change) {
    Bytes image = read_whole_file(sample / sample::kSampleImage);
    change(image);
    write_whole_file(sample / "bad.iso", image);
}

// Prepares the sample folder for the case and gives the message the run must end with.
using Prepare = std::function<std::string(const SampleRun&)>;

struct BadInput {
    std::string name;
    Prepare prepare;
    std::vector<std::string> arguments;
    std::string printed = "";  // soft-failure lines the run prints before it stops
};

// "bad.iso": the sample image with one fighter archive changed in place (same size).
void write_bad_archive(const SampleRun& sample, const std::string& archive, const std::function<void(Bytes&)>& change) {
    write_bad_source(sample, [&](Bytes& image) {
        const TableFile file = read_file_table(std::string(image.begin(), image.end())).file(archive);
        Bytes data(image.begin() + file.offset, image.begin() + file.offset + file.size);
        change(data);
        std::copy(data.begin(), data.end(), image.begin() + file.offset);
    });
}

// Data-block offset of the fighter header: the data of the archive's first node.
std::uint32_t fighter_header_at(const Bytes& archive) {
    const std::uint32_t nodes = 0x20 + read_be32(archive, 0x04) + 4 * read_be32(archive, 0x08);
    return read_be32(archive, nodes);
}

// A case that needs nothing but its arguments.
Prepare says(const std::string& message) {
    return [message](const SampleRun&) { return message; };
}

std::vector<std::string> run_on(const std::string& source, const std::string& output) {
    return {source, output, "s", ""};
}
std::vector<std::string> with_code(const std::string& code) { return {"melee.iso", "out.iso", "s", "", code}; }

BadInput missing_data_file(const std::string& path, const std::string& purpose) {
    return {"missing " + path,
            [=](const SampleRun& sample) {
                fs::remove(sample / path);
                return "missing data file " + path + " (" + purpose + ")";
            },
            run_on("melee.iso", "out.iso")};
}

const std::string kCodeRule = "\" may only hold 1 to 64 letters, digits, '_' or '-'";

std::vector<BadInput> bad_inputs() {
    return {
        {"source missing", says("cannot open the source image missing.iso: No such file or directory"),
         run_on("missing.iso", "out.iso")},
        {"wrong magic word",
         [](const SampleRun& sample) {
             write_bad_source(sample, [](Bytes& image) { write_be32(image, 0x1C, 0x5045424C); });
             return std::string(
                 "the source image bad.iso is not a GameCube image: its magic word at 0x1C is 0x5045424C, not "
                 "0xC2339F3D");
         },
         run_on("bad.iso", "out.iso")},
        {"shorter than its header",
         [](const SampleRun& sample) {
             write_bad_source(sample, [](Bytes& image) { image.resize(100); });
             return std::string(
                 "the source image bad.iso is not a GameCube image: it is 100 bytes, shorter than a disc header");
         },
         run_on("bad.iso", "out.iso")},
        {"file table outside the image",
         [](const SampleRun& sample) {
             std::string message;
             write_bad_source(sample, [&](Bytes& image) {
                 const auto table_at = static_cast<std::uint32_t>(image.size() - 100);
                 write_be32(image, 0x424, table_at);
                 message = "the source image's file table at " + hex(table_at) + " (" +
                           std::to_string(read_be32(image, 0x428)) + " bytes) lies outside the image (" +
                           hex(image.size()) + " bytes)";
             });
             return message;
         },
         run_on("bad.iso", "out.iso")},
        {"file outside the image",
         [](const SampleRun& sample) {
             std::string message;
             write_bad_source(sample, [&](Bytes& image) {
                 const TableFile file = read_file_table(std::string(image.begin(), image.end())).files.front();
                 const auto file_at = static_cast<std::uint32_t>(image.size() - 10);
                 write_be32(image, read_be32(image, 0x424) + 12 * file.entry + 4, file_at);
                 message = "the source image's file " + fs::path(file.path).filename().string() + " at " +
                           hex(file_at) + " (" + std::to_string(file.size) + " bytes) lies outside the image (" +
                           hex(image.size()) + " bytes)";
             });
             return message;
         },
         run_on("bad.iso", "out.iso")},
        {"output is the source", says("the output image melee.iso is the source image itself; choose another path"),
         run_on("melee.iso", "melee.iso")},
        {"output is the source, spelt otherwise",
         says("the output image ./melee.iso is the source image itself; choose another path"),
         run_on("melee.iso", "./melee.iso")},
        {"output is a symbolic link to the source",
         [](const SampleRun& sample) {
             fs::create_symlink("melee.iso", sample / "link.iso");
             return std::string("the output image link.iso is the source image itself; choose another path");
         },
         run_on("melee.iso", "link.iso")},
        {"output is a hard link to the source",
         [](const SampleRun& sample) {
             fs::create_hard_link(sample / "melee.iso", sample / "hard.iso");
             return std::string("the output image hard.iso is the source image itself; choose another path");
         },
         run_on("melee.iso", "hard.iso")},
        {"output folder missing", says("the output folder nowhere does not exist"),
         run_on("melee.iso", "nowhere/out.iso")},
        {"output folder is a file", says("the output folder melee.iso is not a folder"),
         run_on("melee.iso", "melee.iso/out.iso")},
        {"build code climbs out", says("the build code \"../x" + kCodeRule), with_code("../x")},
        {"build code with a folder", says("the build code \"a/b" + kCodeRule), with_code("a/b")},
        {"build code of 65 characters", says("the build code \"" + std::string(65, 'a') + kCodeRule),
         with_code(std::string(65, 'a'))},
        missing_data_file("Data/patched.dol", "the patched game executable"),
        missing_data_file("Data/opening_ref.bnr", "the reference banner the seed is written into"),
        missing_data_file("Data/blank.mth", "the blank movie that replaces the intro movies"),
        {"failure after the log was written",
         [](const SampleRun& sample) {
             write_whole_file(sample / "out.json", Bytes(kEarlierOutput.begin(), kEarlierOutput.end()));
             fs::remove(sample / "Data/blank.mth");  // needed only when the image is assembled
             return std::string("missing data file Data/blank.mth (the blank movie that replaces the intro movies)");
         },
         {"--log", "melee.iso", "out.iso", "s", ""}},
        missing_data_file("Textures/Title Screen/GmTtAll-pebble.usd", "the replacement title screen"),
        missing_data_file("Textures/CSS/MnSlChr-rando.usd", "the replacement character-select screen"),
        missing_data_file("Data/GrPs-patched.usd", "the replacement stage"),
        {"fighter archive without an ftData node",
         [](const SampleRun& sample) {
             write_bad_archive(sample, "PlMr.dat", [](Bytes& archive) {
                 const auto name = std::search(archive.begin(), archive.end(), std::begin("ftData"),
                                               std::end("ftData") - 1);
                 std::copy_n("ftdata", 6, name);
             });
             return std::string("Mario: PlMr.dat: no ftData node, so the fighter header cannot be found");
         },
         run_on("bad.iso", "out.iso"), "No ftData node was found.\n"},
        {"script that runs off its data block",
         [](const SampleRun& sample) {
             std::string message;
             write_bad_archive(sample, "PlKp.dat", [&](Bytes& archive) {
                 const std::uint32_t block_size = read_be32(archive, 0x04);
                 const std::uint32_t table = read_be32(archive, 0x20 + fighter_header_at(archive) + 12);
                 const std::uint32_t last_word = block_size - 4;
                 write_be32(archive, 0x20 + table + 12, last_word);
                 write_be32(archive, 0x20 + last_word, 0x04000000);  // a timer, and then no more bytes
                 message = "Bowser: PlKp.dat: subaction 0: script from " + hex(last_word) +
                           " runs past the end of the data block (" + hex(block_size) + ") without an end event";
             });
             return message;
         },
         run_on("bad.iso", "out.iso")},
        {"special attribute block that runs off its archive",
         [](const SampleRun& sample) {
             std::string message;
             write_bad_archive(sample, "PlKb.dat", [&](Bytes& archive) {
                 // The common block now ends 16 bytes before the data block does, so the
                 // 1060-byte special block that follows it cannot fit.
                 const std::uint32_t block_size = read_be32(archive, 0x04);
                 write_be32(archive, 0x20 + fighter_header_at(archive) + 4, block_size - 16);
                 message = "Kirby: PlKb.dat: special attribute block at " + hex(block_size - 16) +
                           " (1060 bytes) goes past the end of the data block (" + hex(block_size) + ")";
             });
             return message;
         },
         run_on("bad.iso", "out.iso")},
    };
}

TEST(BadInput, EachIsRefusedWithOneLineNamingItAndNothingChanges) {
    for (const BadInput& bad : bad_inputs()) {
        SCOPED_TRACE(bad.name);
        const SampleRun sample;
        const std::string message = bad.prepare(sample);
        expect_refused(sample, bad.arguments, message, bad.printed);
    }
}

TEST(BadInput, OutputFolderNotWritable) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: folder permissions do not stop root from writing";
    const SampleRun sample;
    fs::create_directory(sample / "locked");
    fs::permissions(sample / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    expect_refused(sample, run_on("melee.iso", "locked/out.iso"),
                   "cannot write the output image locked/out.iso.partial: Permission denied");
    fs::permissions(sample / "locked", fs::perms::owner_all);
}

TEST(BadInput, NoArgumentsDoNothingAndTooFewOrTooManyGetTheUsage) {
    const SampleRun sample;
    const auto before = snapshot(sample.folder());

    const ProgramResult none = sample.cli({});
    EXPECT_EQ(none.exit_code, 0) << none;
    EXPECT_EQ(none.out + none.err, "");

    const ProgramResult two = sample.cli({"melee.iso", "out.iso"});
    EXPECT_EQ(two.exit_code, 2) << two;
    EXPECT_EQ(two.err, kUsage);
    EXPECT_EQ(two.out, "");

    const ProgramResult six = sample.cli({"melee.iso", "out.iso", "s", "", "code", "extra"});
    EXPECT_EQ(six.exit_code, 2) << six;
    EXPECT_EQ(six.err, "error: arguments: At Most 5 required but received 6\n" + kUsage);
    expect_same_files(before, snapshot(sample.folder()));
}

}  // namespace
}  // namespace pebble::test
