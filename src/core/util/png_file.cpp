/*
 * Encodes RGBA pixels as a PNG in memory with libpng and can hand the bytes on to be written to a
 * file. During encoding libpng calls append_bytes with each piece of output; on an error,
 * on_png_error stores the message and jumps back into encode_png, which frees libpng's structures
 * and then throws.
 */
#include "util/png_file.hpp"

#include <png.h>

#include <vector>

#include "util/error.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    // libpng does not allow an error handler to return, so control has to leave by this jump.
    png_longjmp(png, 1);
}

// Given so that libpng does not print warnings to standard error, as its default handler does.
void on_png_warning(png_structp, png_const_charp) {}

}  // namespace

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// With no flush function libpng would use its own, which takes the io pointer for a stdio file,
// and here it is a Bytes.
void no_flush(png_structp) {}

}  // namespace

Bytes encode_png(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba) {
    // Widening comes before the multiplication: in 32 bits, 65536 x 65536 would wrap to 0.
    if (width == 0 || height == 0 || rgba.size() != std::size_t{width} * height * 4) {
        throw Error("a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels needs " +
                    std::to_string(std::size_t{width} * height * 4) + " bytes, not " + std::to_string(rgba.size()));
    }
    Bytes out;
    std::string failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw Error("cannot make a picture: out of memory");
    }
    std::vector<png_const_bytep> rows(height);
    // The rows point into `rgba` without copying it; at width 3, row 2 starts at byte 24.
    for (std::uint32_t y = 0; y < height; ++y) rows[y] = rgba.data() + std::size_t{y} * width * 4;
    // libpng reports its errors by a long jump back here; nothing with a destructor is created
    // between here and the end of the block.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, append_bytes, no_flush);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_rows(png, const_cast<png_bytepp>(rows.data()), height);
        png_write_end(png, nullptr);
    }
    // Reached both after success and after a jump; a non-empty `failure` tells them apart.
    png_destroy_write_struct(&png, &info);
    if (!failure.empty()) throw Error("cannot make a picture: " + failure);
    return out;
}

void write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
               std::span<const std::uint8_t> rgba) {
    write_whole_file(path, encode_png(width, height, rgba));
}

}  // namespace pebble
