// Runs the command cannot do: each ends with one error line and leaves every file as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "disc/banner.hpp"
#include "run/file_table_reader.hpp"
#include "run/refusal.hpp"
#include "run/sample_run.hpp"
#include "sample_disc.hpp"
#include "sample_music.hpp"
#include "util/bytes.hpp"
#include "util/file_io.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

// "bad.iso": the sample image with one fighter archive changed in place (same size).
void write_bad_archive(const SampleRun& sample, const std::string& archive, const std::function<void(Bytes&)>& change) {
    // Edits a copy of the archive and lays it back at its old offset. `change` must keep the size:
    // a longer buffer would run over whatever is stored behind the file, and the file table would
    // still give the old length.
    write_bad_source(sample, [&](Bytes& image) {
        const TableFile file = read_file_table(std::string(image.begin(), image.end())).file(archive);
        Bytes data(image.begin() + file.offset, image.begin() + file.offset + file.size);
        change(data);
        std::copy(data.begin(), data.end(), image.begin() + file.offset);
    });
}

// Data-block offset of the fighter header: the data of the archive's first node.
std::uint32_t fighter_header_at(const Bytes& archive) {
    // Header, data block and the four-byte entries counted at 0x08 come before the nodes. A block
    // of 0x1000 bytes and 0x10 entries give 0x20 + 0x1000 + 0x40 = 0x1060.
    const std::uint32_t nodes = 0x20 + read_be32(archive, 0x04) + 4 * read_be32(archive, 0x08);
    // The result counts from the start of the data block, so callers add 0x20 before they index
    // the archive with it.
    return read_be32(archive, nodes);
}

// A Gecko command that the run must refuse before it writes anything.
BadInput bad_gecko(const std::string& name, const std::string& code, const std::string& why) {
    // The same text goes into the arguments and into the expected message, because the refusal
    // quotes the command in full between its bars.
    const std::string command = "gecko_" + code;
    // Messages count words of 8 hex digits from 1: in 04005A00DEADBEEF044DEC20DEADBEEF, word 3 is
    // 044DEC20, a write line (04) to 0x804DEC20. The case about free space has 2 + 1984 = 1986
    // words, or 7944 bytes, 4 more than the 7940 that its message says are left.
    return {"Gecko code: " + name,
            says("command |" + command + "|: " + why),
            {"melee.iso", "out.iso", "s", "|" + command + "|"}};
}

// The function in the middle prepares the sample when the case is run and returns the error text
// to expect. It captures by copy because it outlives this call and its reference parameters.
BadInput removed_file(const std::string& path, const std::string& message) {
    return {"missing " + path,
            [=](const SampleRun& sample) {
                fs::remove(sample / path);
                return message;
            },
            run_on("melee.iso", "out.iso")};
}

// For files expected to be there without the player making them: the message is a single line and
// gives no hint at --make-kit, unlike the one for kit files below.
BadInput missing_data_file(const std::string& path, const std::string& purpose) {
    return removed_file(path, "missing data file " + path + " (" + purpose + ")");
}

// For files made from the player's own disc. The expected message therefore spans three lines: the
// heading, the file with its purpose, and the command that makes the kit.
BadInput missing_kit_file(const std::string& path, const std::string& purpose) {
    return removed_file(path, "missing game kit file:\n  " + path + " (" + purpose +
                                  ")\nmake them from your disc: pebblestorm --make-kit SOURCE");
}

// The sample with a game kit description of this text.
BadInput bad_kit_description(const std::string& name, const std::string& text, const std::string& message) {
    // The text is written as it stands, so an empty one leaves an empty file. That is a case of
    // its own, with a message different from the one for a missing file.
    return {"kit description: " + name,
            [=](const SampleRun& sample) {
                write_whole_file(sample / "Data/kit.json", Bytes(text.begin(), text.end()));
                return message;
            },
            run_on("melee.iso", "out.iso")};
}

// The sample's music folders with the intense version of one chiptune song gone, then `make`
// putting something else in its place. Any seed may draw that song for a paired track.
BadInput broken_intense_song(const std::string& name, const std::function<void(const fs::path&)>& make,
                             const std::string& problem) {
    return {name,
            [=](const SampleRun& sample) {
                // The folders are written first so that the plain version of the song exists and
                // only its intense partner is at fault.
                sample::write_music_folders(sample.folder(), 0);
                const fs::path intense = sample / "music/chiptuneintense/chip_b.hps";
                // This must come before `make`: a symbolic link or a folder cannot be created at a
                // path that is still taken.
                fs::remove(intense);
                make(intense);
                return "the song music/chiptune/chip_b.hps needs its intense version: " + problem;
            },
            run_on("melee.iso", "out.iso")};
}

// The sample's colour catalogue changed by `edit`, which gives the message after "Data/colors.json: ".
BadInput bad_catalogue(const std::string& name,
                       const std::function<std::string(const SampleRun&, nlohmann::ordered_json&)>& edit) {
    // `edit` gets the parsed catalogue and returns the message together with its change, so
    // numbers in the text can come from the same values it wrote. Group indexes in the edits start
    // at 0 while messages count from 1: groups[9] is reported as group 10.
    return {"colour catalogue: " + name,
            [=](const SampleRun& sample) {
                const Bytes text = read_whole_file(sample / "Data/colors.json");
                // The ordered form keeps the keys in the order of the file, so apart from spacing
                // the rewritten catalogue differs only where `edit` changed it.
                nlohmann::ordered_json catalogue = nlohmann::ordered_json::parse(text.begin(), text.end());
                const std::string message = edit(sample, catalogue);
                const std::string changed = catalogue.dump(1);
                write_whole_file(sample / "Data/colors.json", Bytes(changed.begin(), changed.end()));
                return "Data/colors.json: " + message;
            },
            run_on("melee.iso", "out.iso")};
}

// Size of the stage the kit installs: the targets of group 16 lie in it.
// What a colour target's message adds when its file is the kit's replacement stage.
const std::string kStageKitFile = "; that file is the kit file Data/GrPs-patched.usd (the replacement stage)";

// Measured on the sample's own kit file, so the expected numbers follow if that stage changes
// size. Colour targets in GrPs.usd are checked against this file, not against the stage in the
// source image.
std::uint64_t kit_stage_size(const SampleRun& sample) { return fs::file_size(sample / "Data/GrPs-patched.usd"); }

// Ending of the messages about a region that reaches past the end of the image, where a cut-off
// copy is the likely cause. Overlap messages go without it.
const std::string kCutShort =
    "; the image is cut short or trimmed: make a full 1:1 copy of your disc (1,459,978,240 bytes) and use that";
// Starts with the closing quote of the build code: callers join `the build code "`, the code
// itself and this text.
const std::string kCodeRule = "\" may only hold 1 to 64 letters, digits, '_' or '-'";

// Each case holds a name, a function that prepares the sample and returns the expected error, and
// the arguments of the run; a few add a fourth text. The last two cases give two Gecko commands
// each. In the first, the inserted line takes the 8 bytes 0x2C8 to 0x2D0 and the write at 0x2CC
// hits the second half of them. In the second, hook and write share the word at 0x26E0, and the
// message blames the later command.
std::vector<BadInput> bad_inputs() {
    return {
        {"source missing", says("cannot open the source image missing.iso: No such file or directory"),
         run_on("missing.iso", "out.iso")},
        {"wrong magic word",
         [](const SampleRun& sample) {
             // Only these four bytes change and the size stays, so the magic word is the one thing
             // wrong with the image.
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
             // Filled in by the change below, since its numbers come from the image being edited.
             // This depends on write_bad_source running the change before it returns.
             std::string message;
             write_bad_source(sample, [&](Bytes& image) {
                 // The table still starts inside the image but cannot end there: 1,212 entries of
                 // 12 bytes are at least 14,544 bytes, and only 100 are left.
                 const auto table_at = static_cast<std::uint32_t>(image.size() - 100);
                 // The header word at 0x424 is the table's offset and the one at 0x428 its size.
                 // Only the offset is changed, so the message can read the real size back.
                 write_be32(image, 0x424, table_at);
                 message = "the source image's file table at " + hex(table_at) + " (" +
                           std::to_string(read_be32(image, 0x428)) + " bytes) lies outside the image (" +
                           hex(image.size()) + " bytes)" + kCutShort;
             });
             return message;
         },
         run_on("bad.iso", "out.iso")},
        {"file outside the image",
         [](const SampleRun& sample) {
             std::string message;
             write_bad_source(sample, [&](Bytes& image) {
                 const TableFile file = read_file_table(std::string(image.begin(), image.end())).files.front();
                 // Ten bytes before the end, so the start is valid and only the file's length
                 // carries it outside.
                 const auto file_at = static_cast<std::uint32_t>(image.size() - 10);
                 // A table entry has 12 bytes and keeps the file's offset in its second word: for
                 // entry 5 that is the table's offset + 64.
                 write_be32(image, read_be32(image, 0x424) + 12 * file.entry + 4, file_at);
                 message = "the source image's file " + fs::path(file.path).filename().string() + " at " +
                           hex(file_at) + " (" + std::to_string(file.size) + " bytes) lies outside the image (" +
                           hex(image.size()) + " bytes)" + kCutShort;
             });
             return message;
         },
         run_on("bad.iso", "out.iso")},
        {"file over the one stored before it",
         [](const SampleRun& sample) {
             std::string message;
             write_bad_source(sample, [&](Bytes& image) {
                 // The overlap must be between neighbours on the disc, so the files are sorted by
                 // offset here. The stable sort keeps files at one offset in table order, which
                 // makes the choice of the first two repeatable.
                 std::vector<TableFile> files = read_file_table(std::string(image.begin(), image.end())).files;
                 std::stable_sort(files.begin(), files.end(),
                                  [](const TableFile& a, const TableFile& b) { return a.offset < b.offset; });
                 const TableFile& first = files[0];
                 const TableFile& second = files[1];
                 // An overlap of a single byte, the smallest there is: with the first file at
                 // 0x1000 and 0x200 bytes long, the second is put at 0x11FF instead of 0x1200 or
                 // later.
                 write_be32(image, read_be32(image, 0x424) + 12 * second.entry + 4, first.offset + first.size - 1);
                 message = "the source image's file " + fs::path(first.path).filename().string() + " at " +
                           hex(first.offset) + " (" + std::to_string(first.size) + " bytes) overlaps its file " +
                           fs::path(second.path).filename().string() + " at " + hex(first.offset + first.size - 1) +
                           " (" + std::to_string(second.size) + " bytes)";
             });
             return message;
         },
         run_on("bad.iso", "out.iso")},
        {"file over the executable",
         [](const SampleRun& sample) {
             std::string message;
             write_bad_source(sample, [&](Bytes& image) {
                 const TableFile file = read_file_table(std::string(image.begin(), image.end())).files.front();
                 // The header word at 0x420 is the executable's offset. The expected message
                 // counts everything from there up to the file table as its region, so dol + 4
                 // lies inside it.
                 const std::uint32_t dol = read_be32(image, 0x420);
                 write_be32(image, read_be32(image, 0x424) + 12 * file.entry + 4, dol + 4);
                 message = "the source image's executable region at " + hex(dol) + " (" +
                           std::to_string(read_be32(image, 0x424) - dol) + " bytes) overlaps its file " +
                           fs::path(file.path).filename().string() + " at " + hex(dol + 4) + " (" +
                           std::to_string(file.size) + " bytes)";
             });
             return message;
         },
         run_on("bad.iso", "out.iso")},
        {"file table with one entry too many",
         [](const SampleRun& sample) {
             // The root entry keeps the number of entries in its third word, at + 8. One more than
             // 1,212 is the nearest wrong value, so a check that only looked for absurd counts
             // would let it pass.
             write_bad_source(sample, [](Bytes& image) { write_be32(image, read_be32(image, 0x424) + 8, 1213); });
             return std::string("the file table's root entry counts 1213 entries, not this game's 1,212");
         },
         run_on("bad.iso", "out.iso")},
        {"huge root entry count",
         [](const SampleRun& sample) {
             // At 12 bytes an entry this count no longer fits 32 bits: the product would wrap to
             // 0xFFFFFF40. The expected message still quotes the count itself, 4294967280.
             write_bad_source(sample, [](Bytes& image) { write_be32(image, read_be32(image, 0x424) + 8, 0xFFFFFFF0); });
             return std::string("the file table's root entry counts 4294967280 entries, not this game's 1,212");
         },
         run_on("bad.iso", "out.iso")},
        {"directory that loops back to itself",
         [](const SampleRun& sample) {
             std::string message;
             write_bad_source(sample, [&](Bytes& image) {
                 const FileTable table = read_file_table(std::string(image.begin(), image.end()));
                 // The first file with a folder in its path is wanted, because the entry just
                 // before it is then sure to be a directory.
                 const auto in_folder = std::find_if(table.files.begin(), table.files.end(), [](const TableFile& f) {
                     return f.path.find('/') != std::string::npos;
                 });
                 // A directory's entry comes directly before its contents, so stepping back one
                 // entry from that first file gives the folder that holds it.
                 const std::uint32_t folder = in_folder->entry - 1;
                 // For a directory the third word is the entry at which it ends. Pointing it at
                 // the folder itself would send a reader that jumps to the end of a folder back to
                 // where it started.
                 write_be32(image, read_be32(image, 0x424) + 12 * folder + 8, folder);
                 // The offset in the message counts from the start of the table, 12 bytes an
                 // entry. The allowed range starts one after the folder and ends at 1212, the end
                 // of the root.
                 message = "file table entry " + std::to_string(folder) + " (at " + hex(12 * folder) +
                           ") is a directory that ends at entry " + std::to_string(folder) +
                           "; it must end after itself and inside its parent (at entries " +
                           std::to_string(folder + 1) + " to 1212)";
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
             // The link's target is relative and so resolves from the folder of the link, where
             // melee.iso lies as well.
             fs::create_symlink("melee.iso", sample / "link.iso");
             return std::string("the output image link.iso is the source image itself; choose another path");
         },
         run_on("melee.iso", "link.iso")},
        {"output is a hard link to the source",
         [](const SampleRun& sample) {
             // Two names for one file, neither of them a link to the other: following links and
             // comparing paths would not show it, only comparing the files themselves does.
             fs::create_hard_link(sample / "melee.iso", sample / "hard.iso");
             return std::string("the output image hard.iso is the source image itself; choose another path");
         },
         run_on("melee.iso", "hard.iso")},
        {"output folder missing", says("the output image's folder nowhere does not exist"),
         run_on("melee.iso", "nowhere/out.iso")},
        {"output folder is a file", says("the output image's folder melee.iso is not a folder"),
         run_on("melee.iso", "melee.iso/out.iso")},
        {"build code climbs out", says("the build code \"../x" + kCodeRule), with_code("../x")},
        {"build code with a folder", says("the build code \"a/b" + kCodeRule), with_code("a/b")},
        {"build code of 65 characters", says("the build code \"" + std::string(65, 'a') + kCodeRule),
         with_code(std::string(65, 'a'))},
        missing_kit_file("Data/patched.dol", "the patched game executable"),
        missing_data_file("Data/opening_ref.bnr", "the reference banner the seed is written into"),
        missing_data_file("Data/blank.mth", "the blank movie that replaces the intro movies"),
        {"failure after the log was written",
         [](const SampleRun& sample) {
             // There is already a log from before the run. The run gets far enough to write its
             // own and then fails, so the earlier text must be found in out.json again afterwards.
             write_whole_file(sample / "out.json", Bytes(kEarlierOutput.begin(), kEarlierOutput.end()));
             fs::remove(sample / "Data/blank.mth");  // needed only when the image is assembled
             return std::string("missing data file Data/blank.mth (the blank movie that replaces the intro movies)");
         },
         {"--log", "melee.iso", "out.iso", "s", ""}},
        missing_kit_file("Textures/Title Screen/GmTtAll-pebble.usd", "the replacement title screen"),
        missing_kit_file("Textures/CSS/MnSlChr-rando.usd", "the replacement character-select screen"),
        missing_kit_file("Data/GrPs-patched.usd", "the replacement stage"),
        broken_intense_song(
            "intense song missing", [](const fs::path&) {},
            "cannot open the song music/chiptuneintense/chip_b.hps: No such file or directory"),
        broken_intense_song(
            "intense song a dangling link", [](const fs::path& path) { fs::create_symlink("removed.hps", path); },
            "cannot open the song music/chiptuneintense/chip_b.hps: No such file or directory"),
        broken_intense_song(
            "intense song a folder", [](const fs::path& path) { fs::create_directory(path); },
            "the song music/chiptuneintense/chip_b.hps is a folder, not a regular file"),
        missing_kit_file("Data/colors.json", "the colour targets of the recoloured files"),
        bad_kit_description("unknown ability", R"({"lacks": ["gravity"]})",
                            "Data/kit.json: \"lacks\" names \"gravity\", not one of \"frame-speed events\", "
                            "\"colour targets\""),
        bad_kit_description("no list of what it lacks", R"({"made from": "your disc"})",
                            "Data/kit.json: \"lacks\" is missing or not a list of abilities"),
        bad_kit_description("empty", "",
                            "the data file Data/kit.json is empty (what this game kit is and what it lacks)"),
        {"colour catalogue: not JSON",
         [](const SampleRun& sample) {
             // The text is just an opening brace and a quote, so the fault is reported at column
             // 3, right behind the last byte.
             write_whole_file(sample / "Data/colors.json", Bytes{'{', '"'});
             return std::string(
                 "Data/colors.json is not valid JSON at line 1, column 3: expected a text in double quotes, but found "
                 "a text without its closing quote");
         },
         run_on("melee.iso", "out.iso")},
        {"colour catalogue nested 50,000 deep",
         [](const SampleRun& sample) {
             // Everything stands on one line, so column and depth agree: the 65th bracket opens
             // level 65, one more than the 64 allowed. The reader must stop there and not follow
             // the other 49,935.
             const std::string deep = std::string(50'000, '[') + std::string(50'000, ']');
             write_whole_file(sample / "Data/colors.json", Bytes(deep.begin(), deep.end()));
             return std::string(
                 "Data/colors.json is not valid JSON at line 1, column 65: it nests deeper than 64 levels");
         },
         run_on("melee.iso", "out.iso")},
        bad_catalogue("unknown format",
                      [](const SampleRun&, nlohmann::ordered_json& json) {
                          // The message names the texture by its offset in the file, 89216, and
                          // not by its place in the list, so the number changes if the catalogue's
                          // entry does.
                          json["groups"][0]["textures"][1]["format"] = "I8";
                          return std::string(
                              "group 1 (GmTtAll.usd): texture at 89216 has unknown format \"I8\" "
                              "(known: CMPR, RGB5A3, RGB565, RGBA8)");
                      }),
        bad_catalogue("unknown record kind",
                      [](const SampleRun&, nlohmann::ordered_json& json) {
                          json["groups"][9]["records"][13]["kind"] = "CF3Color";
                          return std::string(
                              "group 10 (EfFxData.dat): record at 750 has unknown kind \"CF3Color\" "
                              "(known: CF1Color, CF2Color, ZeroSeven, FourTwoFourEight, Matrix)");
                      }),
        bad_catalogue("unknown start token",
                      [](const SampleRun&, nlohmann::ordered_json& json) {
                          // Only one element of the list changes, so the draws before it are still
                          // known and the message must pick out the bad one.
                          json["groups"][14]["start"][2] = "inverse";
                          return std::string(
                              "group 15 (GrSt.dat): unknown start draw \"inverse\" "
                              "(known: method, method 0, offsets N, swap, invert)");
                      }),
        bad_catalogue("file missing from the image",
                      [](const SampleRun&, nlohmann::ordered_json& json) {
                          // The targets of the group stay as they were; the missing file has to be
                          // reported before there is anything to check them against.
                          json["groups"][6]["file"] = "PlXx.dat";
                          return std::string("group 7 (PlXx.dat): the image has no file PlXx.dat");
                      }),
        bad_catalogue("texture past the end of an installed file",
                      [](const SampleRun& sample, nlohmann::ordered_json& json) {
                          const std::uint64_t size = kit_stage_size(sample);
                          // Eight bytes before the end: the start is inside the file, so a check
                          // of the offset alone would accept it, and only offset plus size shows
                          // the overrun.
                          json["groups"][15]["textures"][2]["offset"] = size - 8;
                          // Read back from the catalogue and not written here as a number, so the
                          // case holds for whatever size that texture has.
                          const std::uint64_t texture = json["groups"][15]["textures"][2]["size"];
                          return "group 16 (GrPs.usd): GrPs.usd: CMPR texture at " + std::to_string(size - 8) + " (" +
                                 std::to_string(texture) + " bytes) lies outside the file (" + std::to_string(size) +
                                 " bytes)" + kStageKitFile;
                      }),
        // The banner the run installs is shorter than the source's: the check sees the run's.
        bad_catalogue(
            "texture past the end of the banner the run installs",
            [](const SampleRun& sample, nlohmann::ordered_json& json) {
                // Cuts the banner right behind its long title: that field stays whole, and what
                // follows it is gone.
                constexpr std::size_t kShortBanner = kLongTitleOffset + kLongTitleSize;
                Bytes banner = read_whole_file(sample / "Data/opening_ref.bnr");
                banner.resize(kShortBanner);
                write_whole_file(sample / "Data/opening_ref.bnr", banner);
                json["groups"][0]["file"] = "opening.bnr";
                // 15 bytes from 8 before the end go 7 past the cut, but they would fit in the
                // longer banner of the source. The case fails if the check looks at the wrong one
                // of the two.
                json["groups"][0]["textures"] = {{{"offset", kShortBanner - 8}, {"size", 15}, {"format", "RGB5A3"}}};
                // The group's old records belong to the file it named before. Left in, they could
                // be refused first and hide the texture's message.
                json["groups"][0]["records"] = nlohmann::ordered_json::array();
                return "group 1 (opening.bnr): opening.bnr: RGB5A3 texture at " + std::to_string(kShortBanner - 8) +
                       " (15 bytes) lies outside the file (" + std::to_string(kShortBanner) +
                       " bytes); that file is the kit file Data/opening_ref.bnr (the reference banner the "
                       "seed is written into)";
            }),
        bad_catalogue("record past the end of its file",
                      [](const SampleRun& sample, nlohmann::ordered_json& json) {
                          const std::uint64_t size = kit_stage_size(sample);
                          // A ZeroSeven record covers 12 bytes, so from 5 before the end it goes 7
                          // past it. It is added as a new record, which leaves the group's own
                          // ones valid.
                          json["groups"][15]["records"].push_back({{"kind", "ZeroSeven"}, {"offset", size - 5}});
                          return "group 16 (GrPs.usd): GrPs.usd: ZeroSeven record at " + std::to_string(size - 5) +
                                 " (12 bytes) lies outside the file (" + std::to_string(size) + " bytes)" +
                                 kStageKitFile;
                      }),
        bad_catalogue(
            "Matrix entry table past the end of its file",
            [](const SampleRun& sample, nlohmann::ordered_json& json) {
                const std::uint64_t size = kit_stage_size(sample);
                Bytes stage = read_whole_file(sample / "Data/GrPs-patched.usd");
                // The header word takes the last four bytes and fits; the entries it announces do
                // not. The 68 bytes of the message are 4 for the header and 16 * 4 for the
                // entries. This fault is in the stage's own data, so it shows only once the file
                // is read.
                write_be32(stage, size - 4, 0x00001000);  // 16 entries of 4 bytes after the header
                write_whole_file(sample / "Data/GrPs-patched.usd", stage);
                json["groups"][15]["records"].push_back({{"kind", "Matrix"}, {"offset", size - 4}, {"dimension", 2}});
                return "group 16 (GrPs.usd): GrPs.usd: Matrix entry table of 16 entries at " +
                       std::to_string(size - 4) + " (68 bytes) lies outside the file (" + std::to_string(size) +
                       " bytes)" + kStageKitFile;
            }),
        bad_catalogue("select texture outside its file",
                      [](const SampleRun& sample, nlohmann::ordered_json& json) {
                          // The largest 32-bit number: adding the texture's 512 bytes in 32 bits
                          // would wrap to 511 and seem to lie inside the file.
                          json["groups"][19]["select_texture"]["offset"] = 4294967295u;
                          // This file's size is taken from the source image, and the expected
                          // message has no ending about a kit file, unlike the cases for the stage
                          // above.
                          const std::uint32_t size = read_file_table(sample.read("melee.iso")).file("MnSlMap.usd").size;
                          return "group 20 (GrNLa.dat): MnSlMap.usd: RGB565 texture at 4294967295 (512 bytes) "
                                 "lies outside the file (" +
                                 std::to_string(size) + " bytes)";
                      }),
        {"fighter archive without an ftData node",
         [](const SampleRun& sample) {
             // Changes the case of one letter in the node's name. The length stays the same, so no
             // offset moves, and the search for the node has to tell capitals from small letters.
             write_bad_archive(sample, "PlMr.dat", [](Bytes& archive) {
                 const auto name =
                     std::search(archive.begin(), archive.end(), std::begin("ftData"), std::end("ftData") - 1);
                 // Copies six letters without the closing zero, just as the search above leaves
                 // the literal's own zero out by ending one before std::end.
                 std::copy_n("ftdata", 6, name);
             });
             return std::string("Mario: PlMr.dat: no ftData node, so the fighter header cannot be found");
         },
         run_on("bad.iso", "out.iso"), "No ftData node was found.\n"},
        {"fighter archive whose string table is unterminated",
         [](const SampleRun& sample) {
             write_bad_archive(sample, "PlKp.dat", [](Bytes& archive) {
                 // No zero byte from the start of the string table on: no name there ends.
                 const std::uint32_t strings = 0x20 + read_be32(archive, 0x04) + 4 * read_be32(archive, 0x08) +
                                               8 * (read_be32(archive, 0x0C) + read_be32(archive, 0x10));
                 // The string table starts behind the header, the data block, the four-byte
                 // entries and 8 bytes for each entry counted at 0x0C and 0x10. Sizes and offsets
                 // stay valid; only the ends of the names go, which gives one "No name found" line
                 // for each of four name offsets.
                 std::replace(archive.begin() + strings, archive.end(), std::uint8_t{0}, std::uint8_t{'x'});
             });
             return std::string(
                 "Bowser: PlKp.dat: the string table is unterminated (no zero byte ends its last name), so the ftData "
                 "node and the fighter header cannot be found");
         },
         run_on("bad.iso", "out.iso"),
         "No name found at offset  0\nNo name found at offset  13\nNo name found at offset  31\nNo name found at "
         "offset  51\n"
         "No ftData node was found.\n"},
        {"script that runs off its data block",
         [](const SampleRun& sample) {
             std::string message;
             write_bad_archive(sample, "PlKp.dat", [&](Bytes& archive) {
                 const std::uint32_t block_size = read_be32(archive, 0x04);
                 // The fighter header holds the offset of the subaction table at 12. Both are
                 // counted from the data block, hence the 0x20 added again at each step.
                 const std::uint32_t table = read_be32(archive, 0x20 + fighter_header_at(archive) + 12);
                 const std::uint32_t last_word = block_size - 4;
                 // Entry 0 of the table keeps its script offset at 12, so the first subaction now
                 // starts at the last word of the block.
                 write_be32(archive, 0x20 + table + 12, last_word);
                 // The word itself is complete and can be read, so the fault appears only when the
                 // reader goes on for the next event. In a block of 0x1000 bytes the script starts
                 // at 0xFFC and would need bytes from 0x1000 on.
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
                 // The word at 4 in the fighter header is where the special block starts. From 16
                 // bytes before the end, its 1060 bytes go 1044 past the data block.
                 write_be32(archive, 0x20 + fighter_header_at(archive) + 4, block_size - 16);
                 message = "Kirby: PlKb.dat: special attribute block at " + hex(block_size - 16) +
                           " (1060 bytes) goes past the end of the data block (" + hex(block_size) + ")";
             });
             return message;
         },
         run_on("bad.iso", "out.iso")},
        bad_gecko("odd digit count", "04005A00DEADBEE", "the Gecko code has 15 hex digits, an odd number"),
        bad_gecko("not hex", "04005A00DEADBEEG", "the Gecko code has 'G' at digit 16, not a hex digit"),
        bad_gecko("insert line without its zero word", "C2005A000000000138600001",
                  "the insert line at word 1 (C2005A00) has no terminating zero word"),
        bad_gecko("address before the executable", "04001000DEADBEEF",
                  "the write line at word 1 addresses 0x80001000, outside the executable (before its start)"),
        // The sample's executable region ends with the extra section, 0x438600 bytes in.
        bad_gecko("address past the executable", "04005A00DEADBEEF044DEC20DEADBEEF",
                  "the write line at word 3 addresses 0x804DEC20, outside the executable (past its end: executable "
                  "offset 0x438600 of 0x438600 bytes)"),
        bad_gecko("hook past the executable", "C2FFFFFC000000016000000000000000",
                  "the insert line at word 1 addresses 0x80FFFFFC, outside the executable (past its end: executable "
                  "offset 0xF599DC of 0x438600 bytes)"),
        bad_gecko("hook between two instructions", "C2005A02000000013860000100000000",
                  "the insert line at word 1 hooks 0x80005A02, not a multiple of 4"),
        bad_gecko("more room than the free space has", "04005A00DEADBEEF" + std::string(8 * 1984, '0'),
                  "the Gecko code needs 7944 bytes of free space, but the largest free range left holds 7940 (4 "
                  "bytes missing)"),
        {"Gecko code: a write into another code's inserted block",
         says("command |gecko_040032CCDEADBEEF|: its write line at executable offsets 0x2CC to 0x2D0 overlaps the "
              "inserted block of command |gecko_C2005A00000000013860000100000000| at executable offsets 0x2C8 to "
              "0x2D0"),
         {"melee.iso", "out.iso", "s", "|gecko_C2005A00000000013860000100000000| |gecko_040032CCDEADBEEF|"}},
        {"Gecko code: an insert over another code's written word",
         says("command |gecko_C2005B00000000013860000100000000|: its hook at executable offsets 0x26E0 to 0x26E4 "
              "overlaps the write line of command |gecko_04005B00DEADBEEF| at executable offsets 0x26E0 to 0x26E4"),
         {"melee.iso", "out.iso", "s", "|gecko_04005B00DEADBEEF| |gecko_C2005B00000000013860000100000000|"}},
    };
}

// This one test runs the whole list, so a new kind of bad input needs only an entry in
// bad_inputs().
TEST(BadInput, EachIsRefusedWithOneLineNamingItAndNothingChanges) { expect_each_refused(bad_inputs()); }

// Permissions stop an ordinary user only, so the run is made as one.
TEST(BadInput, OutputFolderNotWritable) {
    const SampleRun sample;
    sample.hand_to_user();
    fs::create_directory(sample / "locked");
    // Takes write permission from owner, group and others alike, leaving 0555, so it does not
    // matter which of them the run's user counts as. The folder can still be entered and listed.
    fs::permissions(sample / "locked",
                    fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
    // Taken after the folder is locked, so that the test's own preparations do not count as
    // changes made by the run.
    const auto before = snapshot(sample.folder());
    const ProgramResult run = sample.cli_as_user(run_on("melee.iso", "locked/out.iso"));
    EXPECT_EQ(run.exit_code, 1) << run;
    // The lock file beside the output is the first thing that cannot be created, so the refusal
    // names it as well as the image.
    EXPECT_EQ(run.err,
              "error: cannot write the output image locked/out.iso: cannot create its lock file beside it: "
              "Permission denied\n");
    expect_unchanged(before, snapshot(sample.folder()));
}

// No arguments is how a new player starts: the main form and the first two commands, on standard
// output. Any other wrong count names what is missing or how many a form takes.
TEST(BadInput, NoArgumentsShowHowToStartAndAWrongCountNamesWhatIsMissing) {
    const SampleRun sample;
    // One snapshot serves for the runs below, and the comparison at the end of the test covers
    // them together.
    const auto before = snapshot(sample.folder());

    const ProgramResult none = sample.cli({});
    // A call without arguments counts as a request for help: exit code 0 and nothing on the error
    // stream, while the wrong counts below end with 2.
    EXPECT_EQ(none.exit_code, 0) << none;
    EXPECT_TRUE(none.out.starts_with("usage: pebblestorm SOURCE OUTPUT SEED COMMANDS [BUILDCODE]\n")) << none;
    // Each text starts with a line break and two spaces, so it must stand at the start of an
    // indented line. The second is left open at its end because more arguments follow the output's
    // name.
    for (const char* command : {"\n  pebblestorm --make-kit melee.iso\n", "\n  pebblestorm melee.iso \"my seed.iso\""})
        EXPECT_NE(none.out.find(command), std::string::npos) << command << "\n" << none;
    EXPECT_EQ(none.err, "");

    // Flags are not counted as arguments of the form: after --flagset and its text, melee.iso,
    // out.iso and s make 3. An empty text does count, so the fifth case has 6, one more than the
    // form can take with its optional BUILDCODE.
    const struct {
        std::vector<std::string> arguments;
        const char* problem;
    } wrong[] = {
        {{"melee.iso"}, "missing OUTPUT, SEED and COMMANDS; a run takes SOURCE OUTPUT SEED COMMANDS [BUILDCODE]"},
        {{"melee.iso", "out.iso"}, "missing SEED and COMMANDS; a run takes SOURCE OUTPUT SEED COMMANDS [BUILDCODE]"},
        {{"--log", "melee.iso", "out.iso", "s"},
         "missing COMMANDS; a run takes SOURCE OUTPUT SEED COMMANDS [BUILDCODE]"},
        {{"--log"}, "missing SOURCE, OUTPUT, SEED and COMMANDS; a run takes SOURCE OUTPUT SEED COMMANDS [BUILDCODE]"},
        {{"melee.iso", "out.iso", "s", "", "code", "extra"},
         "too many arguments: 6 given; a run takes SOURCE OUTPUT SEED COMMANDS [BUILDCODE] (a seed or commands with "
         "spaces go in quotes)"},
        {{"--flagset", "/seed s/", "melee.iso"}, "missing OUTPUT; a run from a flagset takes SOURCE OUTPUT"},
        {{"--flagset", "/seed s/", "melee.iso", "out.iso", "s"},
         "too many arguments: 3 given; a run from a flagset takes SOURCE OUTPUT (the seed and commands come from the "
         "flagset)"},
        {{"--make-kit", "melee.iso", "out.iso"}, "--make-kit takes no further arguments, but \"out.iso\" was given"},
        {{"--list-flags", "x"}, "--list-flags takes no further arguments, but \"x\" was given"},
    };
    for (const auto& [arguments, problem] : wrong) {
        SCOPED_TRACE(problem);
        const ProgramResult result = sample.cli(arguments);
        EXPECT_EQ(result.exit_code, 2) << result;
        // The problem comes first and the usage after it, both on the error stream. The whole text
        // is compared, so any extra line there fails the test.
        EXPECT_EQ(result.err, "error: " + std::string(problem) + "\n" + kUsage);
        EXPECT_EQ(result.out, "");
    }
    expect_unchanged(before, snapshot(sample.folder()));
}

}  // namespace
}  // namespace pebble::test
