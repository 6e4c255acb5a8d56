/*
 * Turns raw texture bytes into a viewable RGBA picture without changing them.
 * decode_texture_picture derives a shape from the byte count, then decodes one tile at a time and
 * hands each pixel to a Canvas, which turns tile number and position within the tile into a place
 * in the picture. CMPR tiles take one more step, a four-colour palette for each block.
 */
#include "colors/texture_picture.hpp"

#include <array>
#include <string>

#include "colors/rgb565.hpp"
#include "colors/rgb5a3.hpp"
#include "colors/rgba8_tiles.hpp"
#include "colors/texture_tiling.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

constexpr std::uint32_t kBlockPixels = 4;  // a CMPR block, and a tile of the other formats, is 4 x 4
constexpr std::size_t kCmprBlockBytes = 8;

// Owns the picture while it is filled. put does not check its arguments: the tile must be below
// columns times rows, and x and y below tile_pixels.
class Canvas {
public:
    Canvas(std::uint32_t columns, std::uint32_t rows, std::uint32_t tile_pixels)
        : columns_(columns), tile_pixels_(tile_pixels) {
        picture_.width = columns * tile_pixels;
        picture_.height = rows * tile_pixels;
        // Widened to size_t first, so the product is not worked out in 32 bits.
        picture_.rgba.resize(std::size_t{picture_.width} * picture_.height * 4);
    }

    // Pixel (x, y) of tile `tile`.
    void put(std::uint32_t tile, std::uint32_t x, std::uint32_t y, const RGBA& color) {
        // With 4 columns of 8-pixel tiles, tile 6 at x 3, y 1 lands on px 19, py 9; the picture is
        // 32 wide, so its bytes start at (9 * 32 + 19) * 4 = 1228.
        const std::size_t px = tile % columns_ * tile_pixels_ + x;
        const std::size_t py = tile / columns_ * tile_pixels_ + y;
        std::uint8_t* at = &picture_.rgba[(py * picture_.width + px) * 4];
        at[0] = static_cast<std::uint8_t>(color.red);
        at[1] = static_cast<std::uint8_t>(color.green);
        at[2] = static_cast<std::uint8_t>(color.blue);
        at[3] = static_cast<std::uint8_t>(color.alpha);
    }

    // Moves the picture out, so the canvas is not to be used afterwards.
    TexturePicture finish() { return std::move(picture_); }

private:
    std::uint32_t columns_;
    std::uint32_t tile_pixels_;
    TexturePicture picture_;
};

// The block's four colours: colour 0 above colour 1 gives two blends of them, otherwise their
// middle and transparency.
std::array<RGBA, 4> cmpr_palette(std::uint16_t c0, std::uint16_t c1) {
    const RGBA a = decode_rgb565(c0), b = decode_rgb565(c1);
    const auto mix = [&](std::int64_t wa, std::int64_t wb) {
        const std::int64_t sum = wa + wb;
        // Integer division drops the fraction. For reds 255 and 0, mix(2, 1) gives 170 and mix(1,
        // 2) gives 85.
        return RGBA{(wa * a.red + wb * b.red) / sum, (wa * a.green + wb * b.green) / sum,
                    (wa * a.blue + wb * b.blue) / sum, 255};
    };
    // Compares the raw 16-bit values, not the decoded colours; equal values take the form with
    // transparency.
    if (c0 > c1) return {a, b, mix(2, 1), mix(1, 2)};
    return {a, b, mix(1, 1), RGBA{0, 0, 0, 0}};
}

}  // namespace

TexturePicture decode_texture_picture(std::span<const std::uint8_t> bytes, TextureFormat format) {
    const TextureTiling tiling = texture_tiling(format);
    const std::uint32_t tiles = static_cast<std::uint32_t>(bytes.size() / tiling.tile_bytes);
    if (tiles == 0) {
        throw Error("a " + std::string(texture_format_name(format)) + " texture of " + std::to_string(bytes.size()) +
                    " bytes holds no whole tile");
    }
    const std::uint32_t columns = texture_tile_columns(format, static_cast<std::uint32_t>(bytes.size()));
    Canvas canvas(columns, tiles / columns, tiling.tile_pixels);
    // Tiles that do not fill a last row are left out, which keeps put inside the picture: 18 tiles
    // give 4 columns and 4 rows, so 16 are shown.
    const std::uint32_t shown = tiles / columns * columns;
    for (std::uint32_t tile = 0; tile < shown; ++tile) {
        const auto data = bytes.subspan(std::size_t{tile} * tiling.tile_bytes, tiling.tile_bytes);
        switch (format) {
            case TextureFormat::rgb565:
            case TextureFormat::rgb5a3:
                for (std::uint32_t k = 0; k < kBlockPixels * kBlockPixels; ++k) {
                    const std::uint16_t texel = read_be16(data, 2 * std::size_t{k});
                    // Texels run row by row within the tile: k = 6 is x 2, y 1.
                    canvas.put(tile, k % 4, k / 4,
                               format == TextureFormat::rgb565 ? decode_rgb565(texel) : decode_rgb5a3(texel));
                }
                break;
            case TextureFormat::rgba8: {
                const std::vector<RGBA> pixels = decode_rgba8_tiles(data);
                for (std::uint32_t k = 0; k < pixels.size(); ++k) canvas.put(tile, k % 4, k / 4, pixels[k]);
                break;
            }
            case TextureFormat::cmpr:
                for (std::uint32_t block = 0; block < 4; ++block) {
                    const auto at = data.subspan(block * kCmprBlockBytes, kCmprBlockBytes);
                    // A block starts with its two big-endian colours; the four bytes after them
                    // hold the palette indices, one byte per row.
                    const auto palette = cmpr_palette(read_be16(at, 0), read_be16(at, 2));
                    for (std::uint32_t y = 0; y < kBlockPixels; ++y) {
                        for (std::uint32_t x = 0; x < kBlockPixels; ++x) {
                            // The leftmost pixel is in the top two bits, so the byte 0x1B gives
                            // indices 0, 1, 2, 3 from left to right.
                            const int index = at[4 + y] >> (6 - 2 * x) & 3;
                            // Block 3 is the bottom right one: its x 1, y 2 becomes x 5, y 6 of
                            // the tile.
                            canvas.put(tile, block % 2 * 4 + x, block / 2 * 4 + y, palette[index]);
                        }
                    }
                }
                break;
        }
    }
    return canvas.finish();
}

}  // namespace pebble
