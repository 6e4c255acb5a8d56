/*
 * Checks an attribute as four big-endian bytes of a block that hold either a single-precision real
 * or an unsigned integer, as its integer flag says. Reads and writes both go through that flag, so
 * it has to be set before a value is used. Tags are derived from the block number and the name at
 * construction, which also refuses an offset where four bytes do not fit.
 */
#include "fighters/attribute.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/thrown_message.hpp"

namespace pebble {
namespace {

using test::thrown_message;

// As a single-precision real these bytes are 100; as an integer they are 0x42C80000, or
// 1120403456.
const Bytes kHundred{0x42, 0xC8, 0x00, 0x00};

Attribute make(const Bytes& bytes, bool integer, std::string name = "Weight", unsigned special = kCommonBlock) {
    Attribute attribute(bytes, 0, std::move(name), special);
    attribute.integer = integer;
    return attribute;
}

TEST(Attribute, TheSameFourBytesReadAsARealOrAnInteger) {
    EXPECT_EQ(make(kHundred, false).value(), 100.0);
    EXPECT_EQ(make(kHundred, true).value(), 1120403456.0);
}

TEST(Attribute, WritesStoreTheValueInItsEncoding) {
    struct Case {
        bool integer;
        double value;
        Bytes stored;
    };
    const Case cases[] = {
        {true, 0, {0, 0, 0, 0}},
        {true, 30, {0, 0, 0, 0x1E}},
        {true, 4294967295.0, {0xFF, 0xFF, 0xFF, 0xFF}},
        {false, 1.5, {0x3F, 0xC0, 0, 0}},
        {false, 1.0, {0x3F, 0x80, 0, 0}},
        {false, 0.1, {0x3D, 0xCC, 0xCC, 0xCD}},  // rounded to single precision
        {false, -2.0, {0xC0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Attribute attribute = make(kHundred, c.integer);
        attribute.set_value(c.value);
        EXPECT_EQ(attribute.data, c.stored) << c.value;
    }
}

TEST(Attribute, RefusesValuesItsBytesCannotHold) {
    // One value for each way to fail: a fraction, a negative, the first number past 32 bits, and a
    // NaN.
    const double refused_integers[] = {2.5, -1, 4294967296.0, std::nan("")};
    for (double value : refused_integers) {
        Attribute attribute = make(kHundred, true, "Number of Jumps");
        EXPECT_NE(thrown_message([&] { attribute.set_value(value); }).find("\"Number of Jumps\" cannot hold"),
                  std::string::npos)
            << value;
        EXPECT_EQ(attribute.data, kHundred) << "a refused value leaves the bytes alone";
    }
    // The largest finite single-precision value is about 3.4e38, so 1e39 does not fit. Infinity is
    // refused as well, although the encoding has a pattern for it.
    const double refused_reals[] = {1e39, -1e39, std::numeric_limits<double>::infinity()};
    for (double value : refused_reals) {
        Attribute attribute = make(kHundred, false);
        EXPECT_THROW(attribute.set_value(value), Error) << value;
    }
}

TEST(Attribute, TagsNameTheBlockAndKeepEveryCharacterButSpaces) {
    const Bytes block(8, 0);
    EXPECT_EQ(Attribute(block, 4, "Dash & Run Acceleration A", kCommonBlock).tags,
              (std::vector<std::string>{"attribute", "normal", "dash&runaccelerationa"}));
    EXPECT_EQ(Attribute(block, 0, "Landing Lag Frames: Empty", kSpecialBlock).tags,
              (std::vector<std::string>{"attribute", "special", "landinglagframes:empty"}));
    // Any number from kFirstArticle on would be a separate article, but the fourth one here is
    // tagged just "article", without its index.
    EXPECT_EQ(Attribute(block, 0, "Rapid Jab Window (Frames)", kFirstArticle + 3).tags,
              (std::vector<std::string>{"attribute", "article", "rapidjabwindow(frames)"}));
}

TEST(Attribute, RefusesAnOffsetOutsideItsBlock) {
    const Bytes block(8, 0);
    // Offset 6 is inside the block but leaves two bytes of the four needed. Offset 4 is the last
    // that fits.
    EXPECT_EQ(thrown_message([&] { Attribute(block, 6, "Grapple", kSpecialBlock); }),
              "attribute \"Grapple\" at offset 6 lies outside its 8-byte block");
    EXPECT_NO_THROW(Attribute(block, 4, "Last", kSpecialBlock));
}

}  // namespace
}  // namespace pebble
