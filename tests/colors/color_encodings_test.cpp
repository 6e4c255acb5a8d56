// Texel, vertex-colour and tile encodings, and the CMPR order restoration.
#include <gtest/gtest.h>

#include <string>

#include "colors/cmpr_blocks.hpp"
#include "colors/rgb565.hpp"
#include "colors/rgb5a3.hpp"
#include "colors/rgba8_tiles.hpp"
#include "colors/vertex_color.hpp"
#include "util/bytes.hpp"

namespace pebble {
namespace {

// Holding the functions as pointers lets one loop run the same check over the three formats.
struct Encoding {
    std::string name;
    RGBA (*decode)(std::uint16_t);
    std::uint16_t (*encode)(const RGBA&);
};

const Encoding kEncodings[] = {
    {"RGB565", decode_rgb565, encode_rgb565},
    {"RGB5A3", decode_rgb5a3, encode_rgb5a3},
    {"vertex colour", decode_vertex_color, encode_vertex_color},
};

TEST(ColorEncodings, DecodeTheWorkedTexels) {
    struct Case {
        std::string name;
        RGBA (*decode)(std::uint16_t);
        std::uint16_t value;
        RGBA expected;
    };
    // Channels are scaled by plain multiplication: a 5-bit 31 gives 31 * 8 = 248 and a 6-bit 63
    // gives 63 * 4 = 252, never 255. In 0x3F21 the top bit is clear, so alpha is 3 * 32 = 96 and
    // the colour digits F, 2 and 1 times 17 give 255, 34 and 17. The vertex colour's top bit is
    // its alpha, either 255 or 0.
    const Case cases[] = {
        {"RGB565 white", decode_rgb565, 0xFFFF, {248, 252, 248, 255}},
        {"RGB565 one step of each", decode_rgb565, 1 << 11 | 1 << 5 | 1, {8, 4, 8, 255}},
        {"RGB5A3 opaque", decode_rgb5a3, 0x8000 | 31 << 10 | 1 << 5 | 2, {248, 8, 16, 255}},
        {"RGB5A3 translucent", decode_rgb5a3, 0x3F21, {255, 34, 17, 96}},
        {"RGB5A3 fully transparent", decode_rgb5a3, 0x0000, {0, 0, 0, 0}},
        {"vertex colour red", decode_vertex_color, 0x8000 | 31 << 10, {248, 0, 0, 255}},
        {"vertex colour without alpha", decode_vertex_color, 31, {0, 0, 248, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.decode(c.value), c.expected);
    }
}

// Every 16-bit value a format can produce comes back unchanged through decode and encode
// (bit 15 of RGB565 is red; the vertex colour keeps all 16 bits too).
TEST(ColorEncodings, EveryValueSurvivesDecodeAndEncode) {
    for (const Encoding& encoding : kEncodings) {
        SCOPED_TRACE(encoding.name);
        // The counter is wider than the texel because a 16-bit one would wrap from 0xFFFF to 0 and
        // never end the loop.
        for (std::uint32_t value = 0; value <= 0xFFFF; ++value) {
            const auto texel = static_cast<std::uint16_t>(value);
            ASSERT_EQ(encoding.encode(encoding.decode(texel)), texel) << hex(value);
        }
    }
}

TEST(ColorEncodings, Rgb5a3PicksItsModeByAlpha) {
    EXPECT_EQ(encode_rgb5a3({255, 255, 255, 255}), 0xFFFF);
    EXPECT_EQ(encode_rgb5a3({255, 255, 255, 254}), 0x7FFF);  // alpha 254 / 32 = 7 in the 3-bit form
    // Below full alpha each colour is divided by 17 and rounded down: 16 gives 0, 33 gives 1 and
    // 34 gives 2.
    EXPECT_EQ(encode_rgb5a3({16, 33, 34, 0}), 0x0012);
}

TEST(ColorEncodings, Rgba8TilesSplitAlphaRedFromGreenBlue) {
    Bytes tile(kRgba8TileSize + 5);  // a partial tile at the end is not a pixel
    // Each byte holds its own index, so a decoded channel tells which byte it came from: pixel 15
    // takes alpha and red from 30 and 31, green and blue from 62 and 63.
    for (std::size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<std::uint8_t>(i);
    const std::vector<RGBA> pixels = decode_rgba8_tiles(tile);
    ASSERT_EQ(pixels.size(), kRgba8TilePixels);
    EXPECT_EQ(pixels[0], (RGBA{1, 32, 33, 0}));
    EXPECT_EQ(pixels[15], (RGBA{31, 62, 63, 30}));

    std::vector<RGBA> changed = pixels;
    changed[3] = {200, 201, 202, 203};
    // Encoding starts from a copy of the tile, so the comparison also proves that the five bytes
    // after it are left alone.
    Bytes written = tile;
    encode_rgba8_tiles(changed, written);
    Bytes expected = tile;
    // Pixel 3 has its alpha and red at 2 * 3 = 6 and 7, and its green and blue 32 bytes further
    // on.
    expected[6] = 203;
    expected[7] = 200;
    expected[38] = 201;
    expected[39] = 202;
    EXPECT_EQ(written, expected);
}

TEST(ColorEncodings, CmprModeIsRestoredByWholeChannelSteps) {
    struct Case {
        std::string name;
        std::uint16_t c0, c1;
        bool three_colour;
        std::uint16_t expected_c0, expected_c1;
    };
    // Colour 0 moves towards colour 1 by red (2048), then green (32), then blue (1). From 2100 to
    // 10 that is one red step to 52, one green to 20 and ten blue. From 63500 red is already at
    // 31, so green rises 63 steps and blue 19 to reach 65535. Four-colour blocks need colour 0
    // strictly greater, so on a tie colour 1 drops by one, unless it is 0 and cannot.
    const Case cases[] = {
        {"already in order", 0x1000, 0x2000, true, 0x1000, 0x2000},
        {"red steps down to colour 1", 0x9000, 0x2000, true, 0x2000, 0x2000},
        {"red, then green, then blue steps", 2100, 10, true, 10, 10},
        {"equal stays: colour 0 <= colour 1", 0x4000, 0x4000, true, 0x4000, 0x4000},
        {"four-colour block steps up by red, then colour 1 parts by one", 0x0000, 0x1800, false, 0x1800, 0x17FF},
        {"from near the top by green then blue", 63500, 65535, false, 65535, 65534},
        {"up to the top colour", 0, 0xFFFF, false, 0xFFFF, 0xFFFE},
        {"four-colour overshoot needs no parting", 0x0001, 0x0800, false, 0x0801, 0x0800},
        {"both black: colour 0 rises instead", 0, 0, false, 1, 0},
        {"four-colour already apart", 0x8000, 0x0001, false, 0x8000, 0x0001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CmprColors restored = restore_cmpr_order(c.c0, c.c1, c.three_colour);
        EXPECT_EQ(restored.c0, c.expected_c0);
        EXPECT_EQ(restored.c1, c.expected_c1);
        // The mode is nothing but this comparison, so it must hold whatever the expected values in
        // the table say.
        EXPECT_EQ(restored.c0 <= restored.c1, c.three_colour);
    }
}

}  // namespace
}  // namespace pebble
