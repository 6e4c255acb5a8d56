/*
 * Paints a test picture straight into a texture's encoded bytes. The byte count and the format fix
 * the picture's width and height, and a colour is computed from a pixel's coordinates whenever a
 * writer asks for it. The writer chosen for the format walks the bytes in stored order, turns each
 * tile number into a top-left pixel and encodes the colours found there. Nothing is random: the
 * same size, format and shade give the same bytes.
 */
#include "sample_textures.hpp"

#include <utility>

#include "colors/rgb565.hpp"
#include "colors/rgb5a3.hpp"
#include "colors/rgba8_tiles.hpp"
#include "colors/texture_tiling.hpp"
#include "util/bytes.hpp"

namespace pebble::sample {
namespace {

constexpr std::uint32_t kTexelsPerTile = 16;  // 4 x 4 for the 16-bit formats and RGBA8
constexpr std::uint32_t kCmprBlocksPerTile = 4;
constexpr std::uint32_t kCmprBlockSize = 8;

struct Picture {
    std::uint32_t columns;  // tiles per row
    std::uint32_t tile_pixels;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t shade;

    // Top-left pixel of tile `tile`.
    std::pair<std::uint32_t, std::uint32_t> tile_origin(std::uint32_t tile) const {
        // Tiles run left to right, then down: with 4 columns of 8-pixel tiles, tile 5 starts at
        // (8, 8).
        return {tile % columns * tile_pixels, tile / columns * tile_pixels};
    }

    RGBA pixel(std::uint32_t x, std::uint32_t y) const {
        const std::int64_t red = 255 * std::int64_t{x} / std::max<std::uint32_t>(1, width - 1);
        const std::int64_t green = 255 * std::int64_t{y} / std::max<std::uint32_t>(1, height - 1);
        // Squares of 8 pixels alternate between two blues. The shade adds 0 to 39, so blue peaks
        // at 239 and shades 40 apart look the same.
        const std::int64_t blue = ((x / 8 + y / 8) % 2 ? 200 : 60) + shade % 40;
        // Widened to signed before subtracting, because pixels left of or above the centre have
        // negative distances that would wrap as unsigned.
        const std::int64_t dx = std::int64_t{x} - width / 2;
        const std::int64_t dy = std::int64_t{y} - height / 2;
        const std::int64_t radius = std::min(width, height) / 3;
        if (dx * dx + dy * dy < radius * radius) return {255 - red, 255 - green, 255 - blue, 96};
        return {std::min<std::int64_t>(red, 255), std::min<std::int64_t>(green, 255), std::min<std::int64_t>(blue, 255),
                255};
    }
};

Picture picture_of(std::size_t size, TextureFormat format, std::uint32_t shade) {
    const TextureTiling tiling = texture_tiling(format);
    const std::uint32_t columns = texture_tile_columns(format, static_cast<std::uint32_t>(size));
    const std::uint32_t tiles = static_cast<std::uint32_t>(size / tiling.tile_bytes);
    // Rounded up so that a partly filled last row counts: 10 tiles in 4 columns make 3 rows.
    const std::uint32_t rows = std::max<std::uint32_t>(1, (tiles + columns - 1) / columns);
    return {columns, tiling.tile_pixels, columns * tiling.tile_pixels, rows * tiling.tile_pixels, shade};
}

void write_texels(std::span<std::uint8_t> bytes, const Picture& picture, std::uint16_t (*encode)(const RGBA&)) {
    for (std::uint32_t i = 0; i < bytes.size() / 2; ++i) {
        const auto [x, y] = picture.tile_origin(i / kTexelsPerTile);
        const std::uint32_t within = i % kTexelsPerTile;
        // Texels are stored a whole tile at a time: texel 21 is number 5 of tile 1, one pixel
        // right and one down from that tile's origin, and goes to byte 42.
        write_be16(bytes, 2 * std::size_t{i}, encode(picture.pixel(x + within % 4, y + within / 4)));
    }
}

void write_rgba8(std::span<std::uint8_t> bytes, const Picture& picture) {
    std::vector<RGBA> pixels;
    for (std::uint32_t tile = 0; tile < bytes.size() / kRgba8TileSize; ++tile) {
        const auto [x, y] = picture.tile_origin(tile);
        for (std::uint32_t k = 0; k < kTexelsPerTile; ++k) {
            RGBA pixel = picture.pixel(x + k % 4, y + k / 4);
            // The disc's alpha of 96 becomes 128 in this format; opaque pixels stay at 255.
            if (pixel.alpha != 255) pixel.alpha = 128;
            pixels.push_back(pixel);
        }
    }
    // The pixels were gathered in tile order, 16 per tile, not in rows across the picture.
    encode_rgba8_tiles(pixels, bytes);
}

// Every third block is in three-colour mode (colour 0 <= colour 1), the others in four-colour
// mode (colour 0 > colour 1); indexes run from colour 0 to colour 1 across the block.
void write_cmpr(std::span<std::uint8_t> bytes, const Picture& picture) {
    for (std::uint32_t block = 0; block < bytes.size() / kCmprBlockSize; ++block) {
        const auto [tile_x, tile_y] = picture.tile_origin(block / kCmprBlocksPerTile);
        // The four blocks of a tile go top left, top right, bottom left, bottom right: block 6 is
        // the bottom left one of tile 1.
        const std::uint32_t x = tile_x + block % 2 * 4;
        const std::uint32_t y = tile_y + block / 2 % 2 * 4;
        std::uint16_t c0 = encode_rgb565(picture.pixel(x, y));
        std::uint16_t c1 = encode_rgb565(picture.pixel(x + 3, y + 3));
        const bool three_colour = block % 3 == 0;
        // Swaps when the order contradicts the wanted mode, since the order alone tells a decoder
        // the mode. A swapped block's gradient starts from its bottom right colour.
        if (three_colour == (c0 > c1)) std::swap(c0, c1);
        // Equal colours would select three-colour mode, so one moves by a single step. At 0 it is
        // colour 0 that goes up, because lowering colour 1 would wrap to 65535.
        if (!three_colour && c0 == c1) c0 == 0 ? ++c0 : --c1;
        const std::size_t at = std::size_t{block} * kCmprBlockSize;
        write_be16(bytes, at, c0);
        write_be16(bytes, at + 2, c1);
        // Index of colour 0, the colour nearer it, the one nearer colour 1, colour 1.
        constexpr std::uint8_t kFourColourSteps[] = {0, 0, 2, 3, 3, 1, 1};
        // Index 2 is the midpoint here. Index 3 would be transparent in this mode and is left out,
        // so the disc shows in CMPR by its inverted colours only.
        constexpr std::uint8_t kThreeColourSteps[] = {0, 0, 2, 2, 2, 1, 1};
        for (std::uint32_t row = 0; row < 4; ++row) {
            std::uint8_t indexes = 0;
            for (std::uint32_t column = 0; column < 4; ++column) {
                const std::uint8_t index = (three_colour ? kThreeColourSteps : kFourColourSteps)[row + column];
                // The leftmost texel takes the top two bits: the first row in four-colour mode has
                // indexes 0, 0, 2, 3 and becomes 0x0B.
                indexes = static_cast<std::uint8_t>(indexes | index << (6 - 2 * column));
            }
            bytes[at + 4 + row] = indexes;
        }
    }
}

}  // namespace

void write_sample_texture(std::span<std::uint8_t> bytes, TextureFormat format, std::uint32_t shade) {
    const Picture picture = picture_of(bytes.size(), format, shade);
    switch (format) {
        case TextureFormat::rgb565: write_texels(bytes, picture, encode_rgb565); break;
        case TextureFormat::rgb5a3: write_texels(bytes, picture, encode_rgb5a3); break;
        case TextureFormat::rgba8: write_rgba8(bytes, picture); break;
        case TextureFormat::cmpr: write_cmpr(bytes, picture); break;
    }
}

}  // namespace pebble::sample
