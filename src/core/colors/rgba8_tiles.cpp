/*
 * Unpacks RGBA8 tiles into a flat pixel list and packs such a list back, both walking tiles in
 * storage order.
 */
#include "colors/rgba8_tiles.hpp"

#include "util/error.hpp"

namespace pebble {
namespace {

// Start of the tile's second half, where the green and blue pairs lie.
constexpr std::size_t kGreenBlueHalf = 32;

}  // namespace

std::vector<RGBA> decode_rgba8_tiles(std::span<const std::uint8_t> bytes) {
    std::vector<RGBA> pixels;
    const std::size_t tiles = bytes.size() / kRgba8TileSize;
    pixels.reserve(tiles * kRgba8TilePixels);
    for (std::size_t tile = 0; tile < tiles; ++tile) {
        const std::uint8_t* at = bytes.data() + tile * kRgba8TileSize;
        for (std::size_t k = 0; k < kRgba8TilePixels; ++k) {
            pixels.push_back({at[2 * k + 1], at[kGreenBlueHalf + 2 * k], at[kGreenBlueHalf + 2 * k + 1], at[2 * k]});
        }
    }
    return pixels;
}

void encode_rgba8_tiles(std::span<const RGBA> pixels, std::span<std::uint8_t> bytes) {
    // Dividing first drops a partial tile: 130 bytes make 2 tiles, so exactly 32 pixels are
    // expected.
    if (pixels.size() != bytes.size() / kRgba8TileSize * kRgba8TilePixels) {
        throw Error("RGBA8 pixels do not fill the texture's tiles");
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Pixel 17 is k = 1 of tile 1, so its alpha and red go to bytes 66 and 67, its green and
        // blue to 98 and 99.
        std::uint8_t* at = bytes.data() + i / kRgba8TilePixels * kRgba8TileSize;
        const std::size_t k = i % kRgba8TilePixels;
        at[2 * k] = static_cast<std::uint8_t>(pixels[i].alpha);
        at[2 * k + 1] = static_cast<std::uint8_t>(pixels[i].red);
        at[kGreenBlueHalf + 2 * k] = static_cast<std::uint8_t>(pixels[i].green);
        at[kGreenBlueHalf + 2 * k + 1] = static_cast<std::uint8_t>(pixels[i].blue);
    }
}

}  // namespace pebble
