/*
 * Saves before-and-after pictures of the largest catalogued texture in each shown format. One
 * catalogue entry supplies the file name, offset, size and format for both pictures of a pair, so
 * they show the same place in two versions of a file. Each version is range-checked, decoded,
 * enlarged if small and written as a PNG. The textures are chosen before either image is opened,
 * and problems with the input surface as exceptions for the caller to report.
 */
#include "texture_preview.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "colors/color_catalogue.hpp"
#include "colors/texture_picture.hpp"
#include "disc/disc_image.hpp"
#include "disc/opened_file.hpp"
#include "run/data_files.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"
#include "util/png_file.hpp"

namespace pebble::preview {
namespace {

constexpr TextureFormat kShownFormats[] = {TextureFormat::cmpr, TextureFormat::rgb5a3, TextureFormat::rgba8};
constexpr std::uint32_t kSmallestShownWidth = 256;  // small textures are enlarged to this width

// The largest texture of `format` in the catalogue (the first of equal ones).
std::optional<TextureTarget> largest(const ColorCatalogue& catalogue, TextureFormat format) {
    std::optional<TextureTarget> found;
    for (const ColorGroup& group : catalogue.groups) {
        for (const TextureTarget& texture : group.textures) {
            // Size is compared in stored bytes, and the strict comparison is what keeps the first
            // of equal textures.
            if (texture.format == format && (!found || texture.size > found->size)) found = texture;
        }
    }
    return found;
}

// The file as the colour step finds it: a kit file when one replaces it, else the source's.
Bytes source_file(DiscImage& source, const std::string& name) {
    for (const Replacement& replacement : kReplacements) {
        // Compares what the file table finds for the two names, not their spelling. The first
        // matching replacement wins.
        if (source.fst().find_file(replacement.image_file) == source.fst().find_file(name)) {
            return read_whole_file(require(replacement.with));
        }
    }
    return *source.required_file_data(name);
}

// Each pixel repeated `scale` times across and down, so a small texture can be seen.
TexturePicture enlarged(const TexturePicture& picture, std::uint32_t scale) {
    TexturePicture big{picture.width * scale, picture.height * scale, {}};
    // Four bytes per pixel, multiplied as size_t so that the product is not cut to 32 bits.
    big.rgba.resize(std::size_t{big.width} * big.height * 4);
    for (std::uint32_t y = 0; y < big.height; ++y) {
        for (std::uint32_t x = 0; x < big.width; ++x) {
            // Division rounds down to the source pixel: at scale 4 and a source width of 64, pixel
            // (9, 5) copies (2, 1), which starts at byte 264.
            const std::size_t from = (std::size_t{y / scale} * picture.width + x / scale) * 4;
            std::copy_n(&picture.rgba[from], 4, &big.rgba[(std::size_t{y} * big.width + x) * 4]);
        }
    }
    return big;
}

std::filesystem::path write_picture(const Bytes& file, const TextureTarget& texture,
                                    const std::filesystem::path& path) {
    // Must come before the subspan below, which does not check its bounds: the offset comes from
    // the catalogue and need not fit this file.
    check_range(file.size(), texture.offset, texture.size, texture.file + " texture");
    const TexturePicture picture =
        decode_texture_picture(std::span(file).subspan(texture.offset, texture.size), texture.format);
    // Only whole factors are used: a width of 64 is shown at 256, 100 at 200, and 300 gives a
    // factor of 0 that is raised to 1.
    const TexturePicture shown = enlarged(picture, std::max<std::uint32_t>(1, kSmallestShownWidth / picture.width));
    write_png(path, shown.width, shown.height, shown.rgba);
    return path;
}

}  // namespace

std::vector<std::filesystem::path> write_texture_previews(const std::filesystem::path& source_path,
                                                          const std::filesystem::path& output_path,
                                                          const std::filesystem::path& folder) {
    const std::filesystem::path catalogue_path = require(kColorCatalogue);
    const ColorCatalogue catalogue = read_color_catalogue(catalogue_path);
    std::vector<TextureTarget> shown;
    for (const TextureFormat format : kShownFormats) {
        // A format without a texture is skipped, so fewer pairs may be written.
        if (const std::optional<TextureTarget> texture = largest(catalogue, format)) shown.push_back(*texture);
    }
    if (shown.empty()) {
        throw Error("the colour catalogue " + catalogue_path.string() +
                    " names no CMPR, RGB5A3 or RGBA8 texture, so there is no picture to write (a game kit made from "
                    "your disc has no colour targets: its runs recolour nothing)");
    }
    // Tried first under its own name: the image reader calls every image it opens the source.
    { const OpenedFile readable(output_path, "the output image"); }
    // The empty callbacks discard any text the image reader passes to them.
    DiscImage source(source_path, [](const std::string&) {});
    DiscImage output(output_path, [](const std::string&) {});
    // Created only after both images have opened, so a bad image path leaves no empty folder
    // behind.
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> written;
    for (const TextureTarget& texture : shown) {
        // The offset keeps textures of one file apart: one at 4096 in GrPs.usd gets names starting
        // with "GrPs-4096-".
        const std::string stem = std::filesystem::path(texture.file).stem().string() + "-" +
                                 std::to_string(texture.offset) + "-" +
                                 std::string(texture_format_name(texture.format));
        // The source side goes through source_file, so a replaced file is shown as the kit has it;
        // the output side is read directly from its image.
        written.push_back(write_picture(source_file(source, texture.file), texture, folder / (stem + "-source.png")));
        written.push_back(
            write_picture(*output.required_file_data(texture.file), texture, folder / (stem + "-output.png")));
    }
    return written;
}

}  // namespace pebble::preview
