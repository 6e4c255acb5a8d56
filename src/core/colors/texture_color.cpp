/*
 * Recolours one texture inside a file's buffer: checks the range, copies the bytes, decodes them
 * to RGBA, transforms them, encodes them again and puts the copy back. The format chooses the
 * codec, while the colour change itself comes from randomize_colors and the shared state.
 */
#include "colors/texture_color.hpp"

#include <string>
#include <vector>

#include "colors/cmpr_blocks.hpp"
#include "colors/rgb565.hpp"
#include "colors/rgb5a3.hpp"
#include "colors/rgba8_tiles.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

using Decode16 = RGBA (*)(std::uint16_t);
using Encode16 = std::uint16_t (*)(const RGBA&);

// A trailing odd byte is not a texel and stays as it is.
void randomize_texels(std::span<std::uint8_t> bytes, Decode16 decode, Encode16 encode, ColorContext context) {
    const std::size_t count = bytes.size() / 2;
    std::vector<RGBA> texels;
    texels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) texels.push_back(decode(read_be16(bytes, 2 * i)));
    randomize_colors(texels, context);
    // Alpha comes through unchanged, so an opaque RGB5A3 texel, with alpha 255, is encoded in the
    // opaque form again.
    for (std::size_t i = 0; i < count; ++i) write_be16(bytes, 2 * i, encode(texels[i]));
}

void randomize_rgba8(std::span<std::uint8_t> bytes, ColorContext context) {
    std::vector<RGBA> pixels = decode_rgba8_tiles(bytes);
    randomize_colors(pixels, context);
    // Bytes after the last whole tile keep their values: of 100 bytes, the first 64 are recoloured
    // and the other 36 stay.
    encode_rgba8_tiles(pixels, bytes);
}

}  // namespace

void randomize_texture_color(FileColorData& targets, std::uint32_t offset, std::uint32_t size, TextureFormat format,
                             ColorContext context) {
    Bytes& file = targets.data();
    // Must come before the copy, since offsets past the end would make invalid iterators.
    check_range(file.size(), offset, size,
                targets.file_name() + ": " + std::string(texture_format_name(format)) + " texture");
    // Recoloured in a copy and written back whole, so a failure leaves the file as it was.
    Bytes copy(file.begin() + offset, file.begin() + offset + size);
    switch (format) {
        case TextureFormat::rgb565: randomize_texels(copy, decode_rgb565, encode_rgb565, context); break;
        case TextureFormat::rgb5a3: randomize_texels(copy, decode_rgb5a3, encode_rgb5a3, context); break;
        case TextureFormat::rgba8: randomize_rgba8(copy, context); break;
        case TextureFormat::cmpr: randomize_cmpr_blocks(copy, context); break;
    }
    // The copy keeps its length, so this overwrites exactly the checked range and the file does
    // not change size.
    std::copy(copy.begin(), copy.end(), file.begin() + offset);
}

}  // namespace pebble
