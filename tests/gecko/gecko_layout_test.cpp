// Gecko codes of one command string laid out before a run writes anything: room, overlaps, bounds.
#include "gecko/gecko_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/thrown_message.hpp"

namespace pebble::test {
namespace {

// Lays the codes out in order; the message that refuses the last one, or "no error".
std::string last_refusal(const std::vector<std::string>& codes) {
    GeckoLayout layout(kSupportedExecutableSize);
    for (std::size_t i = 0; i + 1 < codes.size(); ++i) layout.add(codes[i], "code " + std::to_string(i + 1));
    return thrown_message([&] { layout.add(codes.back(), "code " + std::to_string(codes.size())); });
}

std::string zero_words(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "00000000";
    return text;
}

TEST(GeckoLayout, RefusesWhatWouldBreakACodeOrLeaveItOut) {
    // RAM 0x32C8 is executable offset 0x2C8, the start of the first free range, where the first
    // code's room goes; RAM 0x5B00 is 0x26E0, in the game's code.
    const std::string insert_at_5a00 = "C2005A00000000013860000100000000";
    struct Case {
        const char* name;
        std::vector<std::string> codes;
        std::string refusal;
    };
    const Case cases[] = {
        {"a write into an earlier inserted block",
         {insert_at_5a00, "040032CCDEADBEEF"},
         "its write line at executable offsets 0x2CC to 0x2D0 overlaps the inserted block of code 1 at executable "
         "offsets 0x2C8 to 0x2D0"},
        {"a hook over an earlier written word",
         {"04005B00DEADBEEF", "C2005B00000000013860000100000000"},
         "its hook at executable offsets 0x26E0 to 0x26E4 overlaps the write line of code 1 at executable offsets "
         "0x26E0 to 0x26E4"},
        // The write takes 8 bytes of the first range, so the block goes to the second, at 0x39C.
        {"a block over an earlier written word",
         {"040033A0DEADBEEF", insert_at_5a00},
         "its inserted block at executable offsets 0x39C to 0x3A4 overlaps the write line of code 1 at executable "
         "offsets 0x3A0 to 0x3A4"},
        {"a hook over an earlier hook",
         {insert_at_5a00, "C2005A00000000016000000000000000"},
         "its hook at executable offsets 0x25E0 to 0x25E4 overlaps the hook of code 1 at executable offsets 0x25E0 "
         "to 0x25E4"},
        {"two writes to one word: the later wins", {"04005B00DEADBEEF", "04005B0011111111"}, "no error"},
        {"a code's own write into its own block",
         {"C2005A0000000001386000010000000004003"
          "2CC60000000"},
         "no error"},
        {"more room than is left",
         {"04005A00DEADBEEF" + zero_words(1984)},
         "the Gecko code needs 7944 bytes of free space, but the largest free range left holds 7940 (4 bytes "
         "missing)"},
        {"an exact fit", {"04005A00DEADBEEF" + zero_words(1983)}, "no error"},
        {"a hook between two instructions",
         {"C2005A02000000013860000100000000"},
         "the insert line at word 1 hooks 0x80005A02, not a multiple of 4"},
        {"past the supported executable",
         {"044DEC20DEADBEEF"},
         "the write line at word 1 addresses 0x804DEC20, outside the executable (past its end: executable offset "
         "0x438600 of 0x438600 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(last_refusal(c.codes), c.refusal);
    }
}

TEST(GeckoLayout, ARefusedCodeTakesNothing) {
    GeckoLayout layout(kSupportedExecutableSize);
    layout.add("C2005A00000000013860000100000000", "first");
    EXPECT_NE(thrown_message([&] { layout.add("040032CCDEADBEEF", "second"); }), "no error");
    // The refused code reserved no room and claimed no word: the next code gets the second range
    // and may write where the refused one wanted to.
    const PlacedGeckoCode next = layout.add("04005B00DEADBEEF", "third");
    EXPECT_EQ(next.reserved, 0x39Cu);
    EXPECT_EQ(thrown_message([&] { layout.add("04005B0011111111", "fourth"); }), "no error");
}

}  // namespace
}  // namespace pebble::test
