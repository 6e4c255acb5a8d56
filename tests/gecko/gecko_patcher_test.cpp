// Gecko codes patched into the sample image's executable, checked byte for byte.
#include "gecko/gecko_patcher.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "disc/disc_image.hpp"
#include "run/program.hpp"
#include "sample_disc.hpp"
#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"
#include "util/file_io.hpp"

namespace pebble::test {
namespace {

// Bytes from hex digits, spaces allowed between them.
Bytes unhex(std::string_view text) {
    // Spaces go first, then two digits make one byte: "38 60" gives 0x38 and 0x60. An odd digit at
    // the end is dropped without an error.
    Bytes bytes;
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char c) { return c != ' '; });
    for (std::size_t at = 0; at + 1 < digits.size(); at += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(at, 2), nullptr, 16)));
    }
    return bytes;
}

// Eight digits make a word of 4 bytes, so 1983 zero words add 7932 bytes to a code.
std::string repeated(std::string_view word, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += word;
    return text;
}

// The sample image, written once; each test opens it afresh, so changes stay in that test.
std::unique_ptr<DiscImage> open_sample(std::vector<std::string>& messages) {
    // The folder is declared before the image path because the path's initializer writes into it.
    // Both are static, so the image stays on disk for the later tests.
    static const TempFolder folder;
    static const std::filesystem::path image = [] {
        sample::write_sample_image(folder / "melee.iso", {});
        return folder / "melee.iso";
    }();
    // The disc keeps a reference to the caller's messages, so the caller declares that vector
    // before the disc and it is destroyed after it.
    return std::make_unique<DiscImage>(image, [&](const std::string& line) { messages.push_back(line); });
}

// Bytes expected at an offset in the executable, not at a RAM address; the hex digits may be
// spaced.
struct Piece {
    std::uint32_t dol_offset;
    std::string bytes;
};

// The codes of one case are activated in order on the same disc and the same free-space table.
struct GeckoCase {
    const char* name;
    std::vector<std::string> codes;
    std::vector<Piece> pieces;  // every byte the codes change
    FreeRange first_range;      // the free-space table afterwards
    FreeRange last_range;
};

// RAM 0x5A00 and 0x5B00 lie in the large text section, at executable offsets 0x25E0 and 0x26E0.
const std::vector<GeckoCase>& gecko_cases() {
    // Room is reserved for the whole code text, at the start of the first range that fits. For one
    // instruction the code is 16 bytes, so 0x2C8 moves to 0x2D8. The hook at RAM 0x5A00 jumps to
    // the block at RAM 0x32C8, a distance of -0x2738, which encodes as 4BFFD8C8. The block's last
    // word, at RAM 0x32CC, jumps 0x2738 ahead to 0x5A04, the instruction after the hook: 48002738.
    static const std::vector<GeckoCase> cases = {
        {"one write line reserves 8 bytes",
         {"04005A00DEADBEEF"},
         {{0x25E0, "DEADBEEF"}},
         {0x39C, 0x498},
         {0x2D0, 0x398}},
        {"a write value beginning with 0x04 is only a value",
         {"04005A0004005A04"},
         {{0x25E0, "04005A04"}},
         {0x39C, 0x498},
         {0x2D0, 0x398}},
        {"a write value beginning with 0xC2 is only a value",
         {"04005A00C2005A04"},
         {{0x25E0, "C2005A04"}},
         {0x39C, 0x498},
         {0x2D0, 0x398}},
        {"insert line with one instruction",
         {"C2005A00 00000001 38600001 00000000"},
         {{0x25E0, "4BFFD8C8"}, {0x2C8, "38600001 48002738"}},
         {0x39C, 0x498},
         {0x2D8, 0x398}},
        {"two insert lines land back to back",
         {"C2005A00 00000001 38600001 00000000 C2005B00 00000001 38800002 00000000"},
         {{0x25E0, "4BFFD8C8"}, {0x26E0, "4BFFD7D0"}, {0x2C8, "38600001 48002738 38800002 48002830"}},
         {0x39C, 0x498},
         {0x2E8, 0x398}},
        {"zero words before the line's length are instructions",
         {"C2005A00 00000002 00000000 60000000 60000000 00000000"},
         {{0x25E0, "4BFFD8C8"}, {0x2C8, "00000000 60000000 60000000 48002730"}},
         {0x39C, 0x498},
         {0x2E0, 0x398}},
        {"other code types are skipped a word at a time",
         {"C0000000 04005A00 DEADBEEF 00000000"},
         {{0x25E0, "DEADBEEF"}},
         {0x39C, 0x498},
         {0x2D8, 0x398}},
        {"no line starts at the last word, yet the code reserves its room",
         {"DEADBEEF 04005A00"},
         {},
         {0x39C, 0x498},
         {0x2D0, 0x398}},
        {"codes build on one another and take the next fit",
         {"04005A00DEADBEEF", "04005A0011111111"},
         {{0x25E0, "11111111"}},
         {0x4E4, 0x598},
         {0x3A4, 0x498}},
        {"an exact fit leaves an empty range at the end",
         {"04005A00DEADBEEF" + repeated("00000000", 1983)},
         {{0x25E0, "DEADBEEF"}},
         {0x2C8, 0x398},
         {0x3F92EC, 0x3F92EC}},
    };
    return cases;
}

TEST(GeckoPatcher, EdgeCasesChangeExactlyTheirBytes) {
    for (const GeckoCase& c : gecko_cases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> messages;
        const auto disc = open_sample(messages);
        // The expected bytes start as the untouched executable with the pieces laid over it, so
        // that comparing the whole also catches a stray write elsewhere.
        Bytes expected = disc->get_dol();
        for (const Piece& piece : c.pieces) {
            const Bytes bytes = unhex(piece.bytes);
            std::copy(bytes.begin(), bytes.end(), expected.begin() + piece.dol_offset);
        }
        FreeSpace free_space;
        for (const std::string& code : c.codes) {
            // The spaces only make the table readable; a code's text may hold nothing but hex
            // digits.
            std::string digits = code;
            std::erase(digits, ' ');
            activate_gecko_code(digits, *disc, free_space);
        }
        EXPECT_TRUE(disc->get_dol() == expected);
        // A range that gives room moves to the back of the table with its start advanced, and
        // stays there even when empty. The count therefore never changes, and the last range is
        // the one used most recently.
        EXPECT_EQ(free_space.ranges().size(), std::size(kInitialFreeSpace));
        EXPECT_EQ(free_space.ranges().front(), c.first_range);
        EXPECT_EQ(free_space.ranges().back(), c.last_range);
        EXPECT_TRUE(messages.empty());
    }
}

// Half a code is not what the player asked for: the code is refused whole.
TEST(GeckoPatcher, ACodeLargerThanEveryRangeIsRefusedAndChangesNothing) {
    // One zero word more than the exact fit above: 8 + 1984 * 4 = 7944 bytes against 7940.
    std::vector<std::string> messages;
    const auto disc = open_sample(messages);
    const Bytes before = disc->get_dol();
    FreeSpace free_space;
    EXPECT_EQ(thrown_message(
                  [&] { activate_gecko_code("04005A00DEADBEEF" + repeated("00000000", 1984), *disc, free_space); }),
              "the Gecko code needs 7944 bytes of free space, but the largest free range left holds 7940 (4 bytes "
              "missing)");
    EXPECT_TRUE(disc->get_dol() == before);
    // The order of the ranges counts as well, so a search that finds no room must not rotate the
    // table.
    EXPECT_EQ(free_space.ranges(), FreeSpace().ranges());
}

// A DOL header lists section file offsets from 0x00, RAM addresses from 0x48 and sizes from 0x90.
// The three words at 0x3C, 0x84 and 0xCC therefore belong to the same section, number 15 counted
// from 0. Its 0x20 bytes at 0x4385E0 end at 0x438600.
TEST(GeckoPatcher, ExpandDolDeclaresTheExtraSectionOnly) {
    std::vector<std::string> messages;
    const auto disc = open_sample(messages);
    Bytes expected = disc->get_dol();
    std::copy_n(unhex("004385E0").begin(), 4, expected.begin() + 0x3C);
    std::copy_n(unhex("804DEC00").begin(), 4, expected.begin() + 0x84);
    std::copy_n(unhex("00000020").begin(), 4, expected.begin() + 0xCC);
    expand_dol(*disc);
    EXPECT_TRUE(disc->get_dol() == expected);
}

// The argument counts instructions, not bytes, and is signed: -1 becomes -4, kept to 26 bits as
// 0x3FFFFFC and added to 0x48000000. The last two values are the farthest jumps the field can
// hold.
TEST(GeckoPatcher, BranchEncodesTheDisplacementInWords) {
    EXPECT_EQ(branch(0), 0x48000000u);
    EXPECT_EQ(branch(1), 0x48000004u);
    EXPECT_EQ(branch(-1), 0x4BFFFFFCu);
    EXPECT_EQ(branch(0x7FFFFF), 0x49FFFFFCu);
    EXPECT_EQ(branch(-0x800000), 0x4A000000u);
}

// A real disassembler reads the hook and the inserted block back as branches to where they go.
TEST(GeckoPatcher, ObjdumpReadsTheBranchesBack) {
    // Without the disassembler the test is skipped rather than failed.
    if (std::system("command -v powerpc-linux-gnu-objdump >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "powerpc-linux-gnu-objdump is not installed (binutils-powerpc-linux-gnu)";
    }
    std::vector<std::string> messages;
    const auto disc = open_sample(messages);
    FreeSpace free_space;  // the block goes to executable offset 0x2C8, RAM 0x32C8
    activate_gecko_code(
        "C2005A00"
        "00000002"
        "38600001"
        "38800002"
        "60000000"
        "00000000",
        *disc, free_space);
    const Bytes dol = disc->get_dol();

    const TempFolder folder;
    // The slice is written without any header, so objdump must be told the machine, the byte order
    // and the RAM address of the first byte. That address makes relative branches print their
    // targets as RAM addresses.
    const auto disassembly = [&](std::uint32_t dol_offset, std::size_t size, const char* address) {
        write_whole_file(folder / "code.bin", Bytes(dol.begin() + dol_offset, dol.begin() + dol_offset + size));
        const ProgramResult objdump = run_program({"powerpc-linux-gnu-objdump", "-D", "-b", "binary", "-m", "powerpc",
                                                   "-EB", std::string("--adjust-vma=") + address, "code.bin"},
                                                  folder.path());
        EXPECT_EQ(objdump.exit_code, 0) << objdump.err;
        std::vector<std::string> lines;  // "<address>: <mnemonic> <operands>"
        // Rows without an address and four byte pairs, such as objdump's headings, do not match
        // and are passed over. The operands may be empty, which is why the expected nop ends in a
        // space.
        static const std::regex line(R"(^\s*([0-9a-f]+):\s+(?:[0-9a-f]{2} ){4}\s*(\S+)\s*(.*?)\s*$)");
        std::istringstream text(objdump.out);
        for (std::string row; std::getline(text, row);) {
            std::smatch match;
            if (std::regex_match(row, match, line))
                lines.push_back(match[1].str() + ": " + match[2].str() + " " + match[3].str());
        }
        return lines;
    };
    EXPECT_EQ(disassembly(0x25E0, 4, "0x80005a00"), (std::vector<std::string>{"80005a00: b 0x800032c8"}));
    // The 16 bytes are the three instructions and the branch back, which takes the place of the
    // line's closing zero word.
    EXPECT_EQ(disassembly(0x2C8, 16, "0x800032c8"),
              (std::vector<std::string>{"800032c8: li r3,1", "800032cc: li r4,2", "800032d0: nop ",
                                        "800032d4: b 0x80005a04"}));
}

}  // namespace
}  // namespace pebble::test
