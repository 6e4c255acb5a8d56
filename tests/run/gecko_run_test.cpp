// Gecko commands through the whole command: what they change in the output image's executable.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/parser.hpp"
#include "gecko/gecko_layout.hpp"
#include "run/sample_run.hpp"
#include "util/bytes.hpp"

namespace pebble::test {
namespace {

std::uint32_t be32(const std::string& bytes, std::size_t at) {
    return read_be32(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), at);
}

std::string word(std::uint32_t value) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
    return bytes;
}

// The executable region: from the executable's offset to the file table's.
std::string executable_region(const std::string& image) {
    const std::uint32_t dol = be32(image, 0x420);
    return image.substr(dol, be32(image, 0x424) - dol);
}

// The region a run with no Gecko code leaves: the patched executable over the source's region,
// with the extra data section declared in its header.
std::string region_without_codes(const SampleRun& sample) {
    std::string region = executable_region(sample.read("melee.iso"));
    const std::string patched = sample.read("Data/patched.dol");
    region.replace(0, patched.size(), patched);
    region.replace(0x3C, 4, word(0x4385E0));
    region.replace(0x84, 4, word(0x804DEC00));
    region.replace(0xCC, 4, word(0x20));
    return region;
}

TEST(GeckoRun, WriteAndInsertCodesChangeExactlyTheirBytes) {
    const SampleRun sample;
    // A write at RAM 0x5A00, then an insert hooked at 0x5B00 whose block lands in the second
    // free range (the write took 8 bytes of the first).
    const std::string commands = "|gecko_04005A00DEADBEEF| |gecko_C2005B00000000013860000100000000|";
    for (const char* output : {"one.iso", "two.iso"}) {
        const ProgramResult run = sample.cli({"melee.iso", output, "gecko seed", commands});
        ASSERT_EQ(run.exit_code, 0) << run;
    }
    std::string expected = region_without_codes(sample);
    expected.replace(0x25E0, 4, word(0xDEADBEEF));
    expected.replace(0x26E0, 4, word(0x4BFFD89C));                    // b 0x8000339C
    expected.replace(0x39C, 8, word(0x38600001) + word(0x48002764));  // li r3,1; b 0x80005B04

    const std::string one = sample.read("one.iso");
    const std::string region = executable_region(one);
    EXPECT_TRUE(region == expected) << first_difference(region, expected);
    const std::string two = sample.read("two.iso");
    EXPECT_TRUE(one == two) << first_difference(one, two);
}

// The window's Gecko tab offers these commands as they stand in its catalogue.
TEST(GeckoRun, TheGeckoCatalogueRuns) {
    const SampleRun sample;
    const nlohmann::ordered_json catalogue = nlohmann::ordered_json::parse(sample.read("Data/gecko.json"));
    std::string commands;
    for (const auto& flag : catalogue) commands += flag.at("Commands").get<std::string>();
    const ProgramResult run = sample.cli({"melee.iso", "out.iso", "s", commands});
    ASSERT_EQ(run.exit_code, 0) << run;
    const std::string region = executable_region(sample.read("out.iso"));
    EXPECT_EQ(region.substr(0x4385E0, 8), "PBLSSEED");

    // They write outside the free space, so a player's own codes, which take it, never meet them.
    GeckoLayout layout(kSupportedExecutableSize);
    for (const Command& flag : parse_flags(commands, [](const std::string&) {}).commands) {
        for (const GeckoPiece& piece : layout.add(flag.key_phrases[1], flag.quoted()).pieces) {
            ASSERT_EQ(piece.kind, PieceKind::write_line) << flag.written;
            for (const FreeRange& range : kInitialFreeSpace) {
                EXPECT_TRUE(piece.dol_offset + 4 <= range.start || piece.dol_offset >= range.end) << flag.written;
            }
        }
    }
}

TEST(GeckoRun, ExplainShowsWhatEachCodeWrites) {
    const SampleRun sample;
    const ProgramResult run =
        sample.cli({"--explain", "|gecko_04005A00DEADBEEF| |gecko_C2005B00000000013860000100000000|"});
    ASSERT_EQ(run.exit_code, 0) << run;
    EXPECT_EQ(run.out,
              "2 commands\n"
              "1. |gecko_04005A00DEADBEEF|\n"
              "   key phrases: \"gecko\", \"04005A00DEADBEEF\"\n"
              "   parameters: none\n"
              "   conditions: none\n"
              "   acts on: Gecko code patching\n"
              "     2 words in 1 write or insert line; reserves 8 bytes of free space at 0x800032C8 (executable "
              "offset 0x2C8)\n"
              "     write line: 0x80005A00 (executable offset 0x25E0) <- DEADBEEF\n"
              "2. |gecko_C2005B00000000013860000100000000|\n"
              "   key phrases: \"gecko\", \"C2005B00000000013860000100000000\"\n"
              "   parameters: none\n"
              "   conditions: none\n"
              "   acts on: Gecko code patching\n"
              "     4 words in 1 write or insert line; reserves 16 bytes of free space at 0x8000339C (executable "
              "offset 0x39C)\n"
              "     insert line, branch over the hook: 0x80005B00 (executable offset 0x26E0) <- 4BFFD89C\n"
              "     insert line, instructions and branch back: 0x8000339C (executable offset 0x39C) <- 38600001 "
              "48002764\n");

    // Whatever a run refuses, the explanation refuses too, with the run's words.
    const std::string too_large = "04005A00DEADBEEF" + std::string(8 * 1984, '0');
    const std::pair<std::string, std::string> refusals[] = {
        {"|gecko_04005A00DEADBEE|", "the Gecko code has 15 hex digits, an odd number"},
        {"|gecko_044DEC20DEADBEEF|",
         "the write line at word 1 addresses 0x804DEC20, outside the executable (past its end: executable offset "
         "0x438600 of 0x438600 bytes)"},
        {"|gecko_" + too_large + "|",
         "the Gecko code needs 7944 bytes of free space, but the largest free range left holds 7940 (4 bytes "
         "missing)"},
        {"|gecko_C2005A00000000013860000100000000| |gecko_040032CCDEADBEEF|",
         "its write line at executable offsets 0x2CC to 0x2D0 overlaps the inserted block of command "
         "|gecko_C2005A00000000013860000100000000| at executable offsets 0x2C8 to 0x2D0"},
    };
    for (const auto& [commands, why] : refusals) {
        SCOPED_TRACE(why);
        const ProgramResult refused = sample.cli({"--explain", commands});
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_NE(refused.out.find("   refused: " + why + "\n"), std::string::npos) << refused.out;
        const ProgramResult run = sample.cli({"melee.iso", "out.iso", "s", commands});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find(why), std::string::npos) << run;
    }
}

}  // namespace
}  // namespace pebble::test
