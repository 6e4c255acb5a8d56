/*
 * Reads a vertex colour table out of a file into a private copy, exposes its colours as RGBA and
 * puts the copy back at the same offset. The length is computed and range-checked before anything
 * is copied.
 */
#include "colors/matrix.hpp"

#include <algorithm>

#include "colors/vertex_color.hpp"
#include "util/error.hpp"

namespace pebble {

std::uint32_t Matrix::table_length(std::span<const std::uint8_t> file, std::uint32_t offset, std::uint32_t dimension) {
    if (dimension != 2 && dimension != 3) {
        throw Error("Matrix dimension " + std::to_string(dimension) + " is neither 2 nor 3");
    }
    // The header must be known to fit before the count is read from it.
    check_range(file.size(), offset, kHeaderSize, "Matrix header");
    const std::uint32_t count = read_be16(file, offset + kCountOffset);
    // Ten entries of dimension 3 take 4 + 10 * 5 = 54 bytes; the largest 16-bit count still fits
    // in 32 bits.
    const std::uint32_t length = kHeaderSize + count * (kColorSize + dimension);
    check_range(file.size(), offset, length, "Matrix entry table of " + std::to_string(count) + " entries");
    return length;
}

Matrix::Matrix(std::span<const std::uint8_t> file, std::uint32_t offset, std::uint32_t dimension, std::string label)
    : offset_(offset), dimension_(dimension), label_(std::move(label)) {
    const std::uint32_t length = table_length(file, offset, dimension);
    bytes_.assign(file.begin() + offset, file.begin() + offset + length);
}

std::uint32_t Matrix::count() const { return read_be16(bytes_, kCountOffset); }

std::vector<RGBA> Matrix::vertex_colors() const {
    std::vector<RGBA> colors;
    for (std::uint32_t i = 0; i < count(); ++i)
        colors.push_back(decode_vertex_color(read_be16(bytes_, entry_offset(i))));
    return colors;
}

void Matrix::set_vertex_colors(std::span<const RGBA> colors) {
    // Entries start after the header, so writing colours cannot alter the count that this check
    // and the loop rely on.
    if (colors.size() != count()) {
        throw Error("Matrix holds " + std::to_string(count()) + " vertex colours, not " +
                    std::to_string(colors.size()));
    }
    for (std::uint32_t i = 0; i < count(); ++i) write_be16(bytes_, entry_offset(i), encode_vertex_color(colors[i]));
}

void Matrix::write_back(std::span<std::uint8_t> file) const {
    // Checked again because the caller may pass a different span from the one the table was read
    // from.
    check_range(file.size(), offset_, bytes_.size(), "Matrix");
    std::copy(bytes_.begin(), bytes_.end(), file.begin() + offset_);
}

}  // namespace pebble
