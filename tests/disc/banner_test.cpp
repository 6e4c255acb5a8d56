/*
 * Checks the text line built from a seed and its place in a banner. The line is the seed plus a
 * fixed suffix, with one question mark for each non-ASCII character, cut at 63 bytes. Writing it
 * into a copy of a reference banner replaces one 64-byte field and leaves the other bytes alone,
 * and a reference that ends before the field does is refused.
 */
#include "disc/banner.hpp"

#include <gtest/gtest.h>

#include <string>

#include "disc/tiny_image.hpp"
#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"
#include "util/file_io.hpp"
#include "util/version.hpp"

namespace pebble {
namespace {

// The field covers 0x1860 up to but not including 0x18A0: 64 bytes, so a 63-byte line still leaves
// a closing zero.
constexpr std::size_t kFieldStart = 0x1860;
constexpr std::size_t kFieldEnd = 0x18A0;

TEST(Banner, LineIsAsciiAndAtMost63Bytes) {
    const std::string suffix(kBannerSuffix);
    const std::size_t fits = 63 - suffix.size();  // the longest seed kept whole
    const struct {
        std::string seed;
        std::string line;
    } cases[] = {
        {"abc", "abc" + suffix},
        {"", suffix},
        {"caf\xC3\xA9", "caf?" + suffix},                           // two bytes, one character
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??" + suffix},                // three bytes each
        {"\xF0\x9F\x8E\xB2!", "?!" + suffix},                       // four bytes
        {std::string(fits, 'x'), std::string(fits, 'x') + suffix},  // 63 bytes: kept whole
        {std::string(fits + 1, 'x'), (std::string(fits + 1, 'x') + suffix).substr(0, 63)},
        {std::string(70, 'x'), std::string(63, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(banner_line(c.seed), c.line);
    }
}

TEST(Banner, ChangesOnlyTheLongTitleField) {
    const Bytes reference = test::counting(0x1900, 1);
    const Bytes banner = make_banner(reference, "abc");
    ASSERT_EQ(banner.size(), reference.size());
    Bytes expected = reference;
    // The whole field is cleared first, so nothing of the reference's old title remains behind a
    // shorter line.
    std::fill(expected.begin() + kFieldStart, expected.begin() + kFieldEnd, 0);
    const std::string line = "abc - Pebblestorm v" PEBBLE_VERSION;
    std::copy(line.begin(), line.end(), expected.begin() + kFieldStart);
    EXPECT_EQ(banner, expected);

    // Of 100 letters 63 are kept: the last lands at 0x189E, the zero at 0x189F, and 0x18A0 is the
    // reference's again.
    const Bytes long_seed = make_banner(reference, std::string(100, 'x'));
    EXPECT_EQ(long_seed[kFieldEnd - 2], 'x');
    EXPECT_EQ(long_seed[kFieldEnd - 1], 0);
    EXPECT_EQ(long_seed[kFieldEnd], reference[kFieldEnd]);
}

TEST(Banner, RefusesAReferenceTooShortForTheField) {
    EXPECT_EQ(make_banner(Bytes(kFieldEnd, 1), "abc").size(), kFieldEnd);
    EXPECT_EQ(test::thrown_message([] { make_banner(Bytes(kFieldEnd - 1, 1), "abc"); }),
              "the reference banner is 6303 bytes, too short to hold the long-title field (it ends at byte 6304)");
}

}  // namespace
}  // namespace pebble
