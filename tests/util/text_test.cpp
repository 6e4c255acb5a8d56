// Names from the user's files printed on a terminal line: nothing in them can start a line of its
// own or move the cursor.
#include <gtest/gtest.h>

#include <string>

#include "util/text.hpp"

namespace pebble {
namespace {

TEST(Printable, ControlCharactersAreEscapedAndEverythingElseKept) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"song.hps", "song.hps"},
        {"a\nSeed hash: FAKE-HASH.hps", "a\\nSeed hash: FAKE-HASH.hps"},
        {"cr\rtab\t", "cr\\rtab\\t"},
        {std::string("nul\0esc\x1b[2Jdel\x7f", 15), "nul\\x00esc\\x1b[2Jdel\\x7f"},
        {"C1 \xc2\x9b"
         "31m",
         "C1 \\u009b31m"},
        {"caf\xc3\xa9 \xc2\xa0 \xe2\x80\xa8", "caf\xc3\xa9 \xc2\xa0 \xe2\x80\xa8"},  // other UTF-8 stays
        {"\xf0\x9f\x98\x80 \xe2\x82\xac", "\xf0\x9f\x98\x80 \xe2\x82\xac"},
        // Bytes of no well-formed character are escaped one by one: cut, stray, overlong, surrogate.
        {"trailing \xc2", "trailing \\xc2"},
        {"latin-1 caf\xe9.hps", "latin-1 caf\\xe9.hps"},
        {"\x80\xff", "\\x80\\xff"},
        {"\xc0\xaf \xe0\x80\xaf", "\\xc0\\xaf \\xe0\\x80\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(printable(c.text), c.shown);
    }
}

TEST(ValidUtf8, BadBytesBecomeTheReplacementCharacterAndTheRestStays) {
    EXPECT_EQ(valid_utf8("caf\xc3\xa9"), "caf\xc3\xa9");
    EXPECT_EQ(valid_utf8("caf\xe9.hps"), "caf\xef\xbf\xbd.hps");
    EXPECT_EQ(valid_utf8("\xed\xa0\x80"), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
}  // namespace pebble
