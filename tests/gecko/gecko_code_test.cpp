// Reading a Gecko code's text: its words, its lines, and the texts that are refused.
#include "gecko/gecko_code.hpp"

#include <gtest/gtest.h>

#include "support/thrown_message.hpp"

namespace pebble::test {
namespace {

TEST(GeckoCode, WordsKeepLeadingZerosAndEndInAShortPiece) {
    const struct {
        const char* text;
        std::vector<CodeWord> words;
    } cases[] = {
        {"", {}},
        {"0000000A", {{0xA, 4}}},
        {"00ab", {{0xAB, 2}}},
        {"0123456789abcdefFF", {{0x01234567, 4}, {0x89ABCDEF, 4}, {0xFF, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(code_from_text(c.text) == c.words);
    }
}

TEST(GeckoCode, MalformedTextsAreRefusedByName) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"04005A00DEADBEE", "the Gecko code has 15 hex digits, an odd number"},
        {"04005A0GDEADBEEF", "the Gecko code has 'G' at digit 8, not a hex digit"},
        {"04005A00 DEADBEE", "the Gecko code has ' ' at digit 9, not a hex digit"},
        {"0x005A00DEADBEEF", "the Gecko code has 'x' at digit 2, not a hex digit"},
        {"C2005A000000000138600001", "the insert line at word 1 (C2005A00) has no terminating zero word"},
        {"DEADBEEFC2005A0000000001", "the insert line at word 2 (C2005A00) has no terminating zero word"},
        // A zero word before 2N - 1 instructions is an instruction, so this line never ends.
        {"C2005A00000000020000000060000000", "the insert line at word 1 (C2005A00) has no terminating zero word"},
        // A short final piece is not a zero word.
        {"C2005A00000000013860000100", "the insert line at word 1 (C2005A00) has no terminating zero word"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(thrown_message([&] { read_gecko_code(c.text); }), c.message);
    }
}

TEST(GeckoCode, LinesAreFoundWordByWord) {
    // A write whose value looks like an insert line, an insert line of N = 0 (it ends at the first
    // zero word), a skipped word, and a write word at the end that starts nothing.
    const GeckoCode code = read_gecko_code(
        "04005A00C2005A04"
        "C2005B000000000000000000"
        "12345678"
        "04001234");
    EXPECT_EQ(code.words.size(), 7u);
    EXPECT_EQ(code.reserved_bytes(), 28u);
    ASSERT_EQ(code.lines.size(), 2u);
    EXPECT_EQ(code.lines[0].kind, LineKind::write);
    EXPECT_EQ(code.lines[0].first_word, 0u);
    EXPECT_EQ(code.lines[0].address, 0x5A00u);
    EXPECT_TRUE(code.lines[0].value == (CodeWord{0xC2005A04, 4}));
    EXPECT_EQ(code.lines[1].kind, LineKind::insert);
    EXPECT_EQ(code.lines[1].first_word, 2u);
    EXPECT_EQ(code.lines[1].address, 0x5B00u);
    EXPECT_EQ(code.lines[1].line_count, 0u);
    EXPECT_TRUE(code.lines[1].instructions.empty());

    // A write line whose value is the code's short final piece writes just those bytes.
    const GeckoCode short_value = read_gecko_code("04005A00ABCD");
    ASSERT_EQ(short_value.lines.size(), 1u);
    EXPECT_TRUE(short_value.lines[0].value == (CodeWord{0xABCD, 2}));
}

}  // namespace
}  // namespace pebble::test
