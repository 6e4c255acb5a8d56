// The source image is checked before anything is written: every kind of image the run cannot make
// a working output of is refused with one message that says what it is and what to do.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "run/folder_snapshot.hpp"
#include "run/sample_run.hpp"
#include "support/dolphin_tool.hpp"
#include "support/program_paths.hpp"
#include "util/bytes.hpp"
#include "util/file_io.hpp"
#include "util/version.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

// Closing advice for the wrong game, region and revision cases. The test compares the program's
// error text with the whole message, so a change of wording in the program must be repeated here,
// down to the punctuation.
const std::string kChooseClean =
    "choose your clean image of Super Smash Bros. Melee version 1.02 for North America (NTSC, game id GALE01, "
    "revision 2), the one image every patch of this program is made for";
const std::string kUseClean = "use your clean image, not a randomized one";
// Serves as a marker as well as text: the test looks for this phrase and takes whatever follows it
// as the command to run. It therefore has to end right where the command starts, with the trailing
// space included.
const std::string kConvertWithDolphin = "convert it to a plain .iso first, for example with Dolphin's tool: ";

// A changed copy of `from` at `to`, both in the sample folder.
void write_changed(const SampleRun& sample, const std::string& from, const std::string& to,
                   const std::function<void(Bytes&)>& change) {
    // The change is made on a copy in memory, so `from` stays as it is on disk as long as `to` is
    // another name.
    Bytes image = read_whole_file(sample / from);
    change(image);
    write_whole_file(sample / to, image);
}

// Returns a change for write_changed that overwrites bytes in place and never lengthens the image,
// so the image must already reach `at` plus the text's length. The whole length of `text` is
// copied, zero bytes included.
std::function<void(Bytes&)> put_text(std::size_t at, const std::string& text) {
    // Captures by value, because the returned function runs after the caller's temporary string is
    // gone.
    return [=](Bytes& image) { std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(at)); };
}

// A compact ISO: a 32 KiB header ("CISO", the block size, one byte per block telling whether it is
// stored), then the stored blocks. Blocks of zeros are left out, as the format's writers do.
void write_ciso(const SampleRun& sample, const std::string& to) {
    constexpr std::size_t kBlock = 0x8000;
    const Bytes image = read_whole_file(sample / "melee.iso");
    // The loop below takes whole blocks; with a partial last block, `last` would point past the
    // end of the image.
    ASSERT_EQ(image.size() % kBlock, 0u) << "the sample ends on a whole block";
    Bytes ciso(kBlock, 0);
    put_text(0, "CISO")(ciso);
    // The size is a 4-byte field at offsets 4 to 7. Setting byte 5 alone gives 00 80 00 00, which
    // read from the low end is 0x80 << 8 = 0x8000.
    ciso[5] = 0x80;  // block size 0x8000, little-endian
    for (std::size_t block = 0; block * kBlock < image.size(); ++block) {
        const auto first = image.begin() + static_cast<std::ptrdiff_t>(block * kBlock);
        const auto last = first + static_cast<std::ptrdiff_t>(kBlock);
        // A skipped block keeps the 0 its map byte was created with, which is how a reader knows
        // to fill it with zeros.
        if (std::all_of(first, last, [](std::uint8_t byte) { return byte == 0; })) continue;
        // The map starts at 8, after the 4-byte word and the 4-byte size, and ends with the
        // header. That leaves 0x8000 - 8 = 32760 entries, enough for an image just under 1 GiB.
        ciso[8 + block] = 1;
        ciso.insert(ciso.end(), first, last);
    }
    write_whole_file(sample / to, ciso);
}

// The sample run once, its output as `to`.
void write_randomized(const SampleRun& sample, const std::string& to, const std::string& seed) {
    // A real run of the program makes the image, so its title and banner are the ones the program
    // writes and not an imitation of them.
    const ProgramResult run = sample.cli({"melee.iso", to, seed, ""});
    ASSERT_EQ(run.exit_code, 0) << run;
}

// One refused image. `prepare` must leave a file called `source` in the sample folder. `message`
// is the text between the "error: " prefix and the final newline, both of which the test adds.
struct SourceKind {
    std::string name;
    std::string source;  // the file the run is given, in the sample folder
    std::function<void(const SampleRun&)> prepare;
    std::string message;
    // True when `prepare` needs Dolphin's converter; the test is then skipped where the tool is
    // not installed.
    bool needs_dolphin = false;
};

// Message for formats that get no ready-made command. Its wording leaves kConvertWithDolphin at
// "with the program", so the test does not find the marker and tries no conversion.
std::string by_the_maker(const std::string& source, const std::string& format, const std::string& why) {
    return "the source image " + source + " is an image in the " + format +
           " format: convert it to a plain .iso first, with the program that made it (" + why + ")";
}

// `source` made by Dolphin's converter from the sample; `in` and `out` as the message quotes them.
SourceKind compressed_by_dolphin(const std::string& name, const std::string& format, const std::string& described,
                                 const std::string& source, const std::string& in, const std::string& out) {
    // The lambda copies the strings it uses, since it runs long after the arguments of this call
    // are gone. `in` and `out` are passed separately from `source` because the message shows them
    // quoted for a shell, while the file on disk has the bare name.
    return {name, source,
            [=](const SampleRun& sample) {
                const ProgramResult convert =
                    dolphin_convert(format, sample / "melee.iso", sample / source, sample.folder());
                ASSERT_EQ(convert.exit_code, 0) << convert;
            },
            "the source image " + source + " is an image in the " + described + " format: " + kConvertWithDolphin +
                "dolphin-tool convert -f iso -i " + in + " -o " + out,
            true};
}

std::vector<SourceKind> source_kinds() {
    // Each entry changes as little of the good sample as it can, so the refusal can be traced to
    // one cause. In the first, the letters PEBL written over the magic word are the bytes 50 45 42
    // 4C, which the message shows as the big-endian number 0x5045424C.
    return {
        {"not a GameCube image", "bad.iso",
         [](const SampleRun& s) { write_changed(s, "melee.iso", "bad.iso", put_text(0x1C, "PEBL")); },
         "the source image bad.iso is not a GameCube image: its magic word at 0x1C is 0x5045424C, not 0xC2339F3D"},
        {"another game", "other.iso",
         [](const SampleRun& s) { write_changed(s, "melee.iso", "other.iso", put_text(0, "GPBE8P")); },
         "the source image other.iso is another game (game id GPBE8P), not Super Smash Bros. Melee: " + kChooseClean},
        {"game id that is not text", "other.iso",
         [](const SampleRun& s) {
             write_changed(s, "melee.iso", "other.iso", put_text(0, std::string("GAL\0\n1", 6)));
         },
         "the source image other.iso is another game (game id GAL??1), not Super Smash Bros. Melee: " + kChooseClean},
        {"European release", "pal.iso",
         [](const SampleRun& s) { write_changed(s, "melee.iso", "pal.iso", put_text(0, "GALP01")); },
         "the source image pal.iso is the European (PAL) release of Super Smash Bros. Melee (game id GALP01): " +
             kChooseClean},
        {"Japanese release", "jp.iso",
         [](const SampleRun& s) { write_changed(s, "melee.iso", "jp.iso", put_text(0, "GALJ01")); },
         "the source image jp.iso is the Japanese release of Super Smash Bros. Melee (game id GALJ01): " +
             kChooseClean},
        {"version 1.00", "v100.iso",
         [](const SampleRun& s) { write_changed(s, "melee.iso", "v100.iso", [](Bytes& image) { image[7] = 0; }); },
         "the source image v100.iso is version 1.00 of Super Smash Bros. Melee (revision byte 0 at offset 7): " +
             kChooseClean},
        {"version 1.01", "v101.iso",
         [](const SampleRun& s) { write_changed(s, "melee.iso", "v101.iso", [](Bytes& image) { image[7] = 1; }); },
         "the source image v101.iso is version 1.01 of Super Smash Bros. Melee (revision byte 1 at offset 7): " +
             kChooseClean},
        {"unknown revision", "v.iso",
         [](const SampleRun& s) { write_changed(s, "melee.iso", "v.iso", [](Bytes& image) { image[7] = 3; }); },
         "the source image v.iso is an unknown revision of Super Smash Bros. Melee (revision byte 3 at offset 7): " +
             kChooseClean},
        {"CISO image", "compact.ciso", [](const SampleRun& s) { write_ciso(s, "compact.ciso"); },
         by_the_maker("compact.ciso", "CISO (compact ISO)",
                      "Dolphin's converter cannot tell a CISO image's full length")},
        compressed_by_dolphin("GCZ image", "gcz", "GCZ (compressed)", "compressed.gcz", "compressed.gcz",
                              "compressed.iso"),
        compressed_by_dolphin("WIA image", "wia", "WIA (compressed)", "compressed.wia", "compressed.wia",
                              "compressed.iso"),
        // The suggested command neither overwrites the source nor breaks at a space.
        compressed_by_dolphin("RVZ image named like a plain one", "rvz", "RVZ (compressed)", "my game's.iso",
                              "'my game'\\''s.iso'", "'my game'\\''s-plain.iso'"),
        {"NKit image", "melee.nkit.iso",
         [](const SampleRun& s) { write_changed(s, "melee.iso", "melee.nkit.iso", put_text(0x200, "NKIT")); },
         by_the_maker("melee.nkit.iso", "NKit (trimmed)", "Dolphin's converter keeps an NKit image trimmed")},
        {"randomized image", "randomized.iso", [](const SampleRun& s) { write_randomized(s, "randomized.iso", "abc"); },
         "the source image randomized.iso is an image this program wrote (its game title reads \"Pebblestorm "
         "v" PEBBLE_VERSION " "
         "by Quenwick\"): " +
             kUseClean},
        {"randomized image renamed by a disc manager", "renamed.iso",
         [](const SampleRun& s) {
             write_randomized(s, "randomized.iso", "abc");
             // The 9 bytes are the 8 letters of the new title and the zero that ends it, so what
             // is left of the old title behind them is no longer part of the text. The banner
             // inside the image is not touched, and the expected message quotes that instead.
             write_changed(s, "randomized.iso", "renamed.iso", put_text(0x20, std::string("My Melee\0", 9)));
             fs::remove(s / "randomized.iso");
         },
         "the source image renamed.iso is an image this program wrote (its banner title reads \"abc - Pebblestorm "
         "v1.0\"): " +
             kUseClean},
    };
}

// The words of a command as a POSIX shell splits them (spaces, single quotes, backslashes).
std::vector<std::string> shell_words(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool in_word = false;
    // Traced on 'my game'\''s.iso': the first quotes keep the space in the word, the backslash
    // adds a plain quote, and the next quotes add s.iso. No unquoted space came between, so the
    // result is the single word my game's.iso.
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quoted) {
            // Inside single quotes nothing but the closing quote is special; a backslash there is
            // an ordinary letter. Closing the quotes does not end the word.
            quoted = c != '\'';
            if (quoted) word += c;
        } else if (c == '\'') {
            // Marks a word as begun even if nothing follows inside the quotes, so '' gives an
            // empty word instead of vanishing.
            quoted = in_word = true;
        } else if (c == '\\' && i + 1 < command.size()) {
            // The extra step of `i` passes over the escaped character, so that it is not read
            // again as a quote or a space. A backslash at the very end has nothing to escape and
            // is kept as a letter by the last branch.
            word += command[++i];
            in_word = true;
        } else if (c == ' ') {
            // Several spaces in a row end one word and add no empty ones.
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

// The command the message suggests, run as the user would (in the sample folder); it must give
// back the plain image byte for byte.
void expect_suggested_conversion_restores(const SampleRun& sample, const std::string& message) {
    std::vector<std::string> arguments =
        shell_words(message.substr(message.find(kConvertWithDolphin) + kConvertWithDolphin.size()));
    // dolphin-tool, convert, -f, iso, -i, the input, -o and the output make 8. A name that was
    // split at a space would give more, and the edits below rely on these positions.
    ASSERT_EQ(arguments.size(), 8u) << message;
    // The optional path may be read here because the messages that carry the marker belong to
    // cases that need the tool, and those were skipped if it is absent.
    arguments.front() = dolphin_tool()->string();
    // Goes in after the word `convert` and before its options. The tool then keeps its user folder
    // inside the sample folder.
    arguments.insert(arguments.begin() + 2, {"-u", (sample / "dolphin-user").string()});
    const ProgramResult convert = sample.run(arguments);
    ASSERT_EQ(convert.exit_code, 0) << convert;
    // The insertion was near the front, so the last word is still the output the message proposed.
    const std::string plain = sample.read(arguments.back());
    const std::string clean = sample.read("melee.iso");
    // Compared as a plain truth value so that a failure prints the first difference and not two
    // whole images.
    EXPECT_TRUE(plain == clean) << first_difference(plain, clean);
}

// GoogleTest finds this by the argument's type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const SourceKind& kind, std::ostream* out) { *out << kind.name; }

class WrongSource : public testing::TestWithParam<SourceKind> {};

TEST_P(WrongSource, IsRefusedBeforeAnythingIsWritten) {
    const SourceKind& kind = GetParam();
    if (kind.needs_dolphin) SKIP_WITHOUT_DOLPHIN_TOOL();
    const SampleRun sample;
    kind.prepare(sample);
    // An output from an earlier run is already there, so the snapshot also shows that a refusal
    // leaves it unchanged.
    write_whole_file(sample / "out.iso", Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'});
    // Taken after the image and the old output are in place; whatever differs later was done by
    // the refused run.
    const FolderSnapshot before = snapshot(sample.folder());
    const ProgramResult run = sample.cli({kind.source, "out.iso", "seed", "/random_hitboxes/"});
    EXPECT_EQ(run.exit_code, 1) << run;
    EXPECT_EQ(run.err, "error: " + kind.message + "\n");
    EXPECT_EQ(run.out, "");
    // Not even the seed's banner beside the program is written.
    expect_unchanged(before, snapshot(sample.folder()));
    // Comes last because the conversion adds files to the folder and would upset the comparison
    // above.
    if (kind.message.find(kConvertWithDolphin) != std::string::npos) {
        expect_suggested_conversion_restores(sample, kind.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WrongSource, testing::ValuesIn(source_kinds()),
                         [](const testing::TestParamInfo<SourceKind>& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "version 1.00" becomes version_1_00. Two cases must still differ
                             // after this. The cast matters because isalnum is undefined for
                             // negative values.
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(SourceCheck, TheCleanSampleAndItsRestoredCopyPass) {
    SKIP_WITHOUT_DOLPHIN_TOOL();
    const SampleRun sample;
    ASSERT_EQ(dolphin_convert("rvz", sample / "melee.iso", sample / "melee.rvz", sample.folder()).exit_code, 0);
    // Converting to RVZ and back gives the image a user would have after following the program's
    // advice, and the run has to accept it.
    ASSERT_EQ(dolphin_convert("iso", sample / "melee.rvz", sample / "restored.iso", sample.folder()).exit_code, 0);
    for (const char* source : {"melee.iso", "restored.iso"}) {
        SCOPED_TRACE(source);
        const ProgramResult run = sample.cli({source, "out.iso", "seed", ""});
        EXPECT_EQ(run.exit_code, 0) << run;
    }
}

// With -C DIR the suggested command names the image inside DIR as the user typed DIR, so it runs
// where the user typed theirs.
TEST(SourceCheck, TheSuggestionNamesPathsAsTheUserTypedThem) {
    SKIP_WITHOUT_DOLPHIN_TOOL();
    const SampleRun sample;
    ASSERT_EQ(dolphin_convert("gcz", sample / "melee.iso", sample / "compressed.gcz", sample.folder()).exit_code, 0);
    // The run starts in the parent folder, so the last part of the path is enough for -C and is
    // also what the suggestion has to put before both file names.
    const std::string typed = sample.folder().filename().string();
    const ProgramResult run =
        run_program({kCliPath, "-C", typed, "compressed.gcz", "out.iso", "seed", ""}, sample.folder().parent_path());
    EXPECT_EQ(run.exit_code, 1) << run;
    EXPECT_NE(
        run.err.find("dolphin-tool convert -f iso -i " + typed + "/compressed.gcz -o " + typed + "/compressed.iso"),
        std::string::npos)
        << run;
}

}  // namespace
}  // namespace pebble::test
