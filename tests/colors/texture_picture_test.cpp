// Textures decoded to pictures: tile layout and the CMPR palettes.
#include <gtest/gtest.h>

#include "colors/texture_picture.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// Pixel (x, y) of a picture as red, green, blue, alpha.
std::array<int, 4> pixel(const TexturePicture& picture, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* at = &picture.rgba[(std::size_t{y} * picture.width + x) * 4];
    return {at[0], at[1], at[2], at[3]};
}

TEST(TexturePicture, CmprBlocksDecodeByTheirOrderIntoTheirQuarterOfTheTile) {
    Bytes tile(32, 0);
    // Top-left block: four colours, white above black; every index 2 (two thirds white).
    tile[0] = 0xFF, tile[1] = 0xFF;
    std::fill_n(tile.begin() + 4, 4, 0xAA);
    // Bottom-right block: three colours, black not above white; every index 3 (transparent).
    tile[26] = 0xFF, tile[27] = 0xFF;
    std::fill_n(tile.begin() + 28, 4, 0xFF);
    const TexturePicture picture = decode_texture_picture(tile, TextureFormat::cmpr);
    ASSERT_EQ(picture.width, 8u);
    ASSERT_EQ(picture.height, 8u);
    EXPECT_EQ(pixel(picture, 0, 0), (std::array<int, 4>{165, 168, 165, 255}));
    EXPECT_EQ(pixel(picture, 7, 7), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(pixel(picture, 4, 0), (std::array<int, 4>{0, 0, 0, 255}));  // top-right block: all colour 0 = black
}

TEST(TexturePicture, SixteenBitTilesFillRowsOfTiles) {
    Bytes texels(4 * 32, 0);                                 // four 4 x 4 tiles: two columns, two rows
    texels[3 * 32 + 30] = 0xFF, texels[3 * 32 + 31] = 0xFF;  // last texel of the last tile
    const TexturePicture picture = decode_texture_picture(texels, TextureFormat::rgb5a3);
    ASSERT_EQ(picture.width, 8u);
    ASSERT_EQ(picture.height, 8u);
    EXPECT_EQ(pixel(picture, 7, 7), (std::array<int, 4>{248, 248, 248, 255}));
    EXPECT_EQ(pixel(picture, 3, 3), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_THROW(decode_texture_picture(Bytes(63), TextureFormat::rgba8), Error);
}

}  // namespace
}  // namespace pebble
