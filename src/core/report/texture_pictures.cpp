/*
 * Turns catalogued textures into labelled PNGs in two separate steps. The first walks the colour
 * groups, checks each texture's range against its file and copies the raw bytes out. The second
 * needs only those copies, not the disc, and decodes and encodes them one by one.
 */
#include "report/texture_pictures.hpp"

#include <span>

#include "colors/texture_picture.hpp"
#include "colors/texture_tiling.hpp"
#include "util/error.hpp"
#include "util/png_file.hpp"

namespace pebble {

namespace {

// The longest result, "0xFFFFFFFF", takes 11 bytes with its terminator, so 16 are enough.
std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

}  // namespace

std::vector<TextureTexels> texture_texels(const ColorCatalogue& catalogue, DiscImage& disc) {
    std::vector<TextureTexels> textures;
    for (std::size_t index = 0; index < catalogue.groups.size(); ++index) {
        const ColorGroup& group = catalogue.groups[index];
        const SharedBytes data = disc.required_file_data(group.file);
        const std::span<const std::uint8_t> bytes(*data);
        // Counts only textures kept, so one skipped as too small does not use up a place.
        std::size_t taken = 0;
        for (const TextureTarget& texture : group.textures) {
            if (taken == kPicturesPerGroup) break;
            // The offset is tested first so the subtraction cannot wrap: with 100 bytes, offset 90
            // and size 20, 20 > 10 throws.
            if (texture.offset > bytes.size() || texture.size > bytes.size() - texture.offset) {
                throw Error(group_label(index, group) + ": the texture at " + hex(texture.offset) +
                            " runs past the end of the file");
            }
            // A texture smaller than one tile has nothing to show.
            if (texture.size < texture_tiling(texture.format).tile_bytes) continue;
            const auto texels = bytes.subspan(texture.offset, texture.size);
            textures.push_back({group_label(index, group) + " at " + hex(texture.offset), texture.format,
                                Bytes(texels.begin(), texels.end())});
            ++taken;
        }
    }
    return textures;
}

std::vector<TextureShot> texture_shots(const std::vector<TextureTexels>& textures, const StopCheck& stop) {
    std::vector<TextureShot> shots;
    shots.reserve(textures.size());
    for (const TextureTexels& texture : textures) {
        // The default `stop` is empty, hence the test before calling it.
        if (stop) stop();
        const TexturePicture picture = decode_texture_picture(texture.bytes, texture.format);
        shots.push_back({texture.label, encode_png(picture.width, picture.height, picture.rgba)});
    }
    return shots;
}

}  // namespace pebble
