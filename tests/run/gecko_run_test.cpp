// Gecko commands through the whole command: what they change in the output image's executable.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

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
    expected.replace(0x26E0, 4, word(0x4BFFD89C));  // b 0x8000339C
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
    EXPECT_EQ(region.substr(0x2C8, 8), "PBLSSEED");
}

TEST(GeckoRun, ACodeLargerThanEveryFreeRangeIsSkippedAndTheRunGoesOn) {
    const SampleRun sample;
    std::string code = "04005A00DEADBEEF";
    for (int i = 0; i < 1984; ++i) code += "00000000";  // 7,944 bytes; the largest range has 7,940
    const ProgramResult run = sample.cli({"melee.iso", "big.iso", "s", "|gecko_" + code + "|"});
    ASSERT_EQ(run.exit_code, 0) << run;
    EXPECT_EQ(run.out, "Not enough free space! Abort\nWrote big.iso\nSeed hash: " + printed_seed_hash(run) + "\n");
    ASSERT_EQ(sample.cli({"melee.iso", "none.iso", "s", ""}).exit_code, 0);
    const std::string big = sample.read("big.iso");
    const std::string none = sample.read("none.iso");
    EXPECT_TRUE(big == none) << first_difference(big, none);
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

    const ProgramResult refused = sample.cli({"--explain", "|gecko_04005A00DEADBEE|"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.out.find("   refused: the Gecko code has 15 hex digits, an odd number\n"), std::string::npos)
        << refused.out;
}

}  // namespace
}  // namespace pebble::test
