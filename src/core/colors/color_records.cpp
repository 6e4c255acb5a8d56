/*
 * Edits the colours of one fixed-layout record on a private copy of its bytes. The constructor
 * copies the record out of the file, colors and set_colors work on that copy at the byte positions
 * the layout gives, and the file changes only when write_back is called.
 */
#include "colors/color_records.hpp"

#include <algorithm>

#include "util/bitfield.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// Codec position of byte `index` of a `size`-byte record.
unsigned byte_position(std::size_t size, std::size_t index) { return static_cast<unsigned>(8 * (size - 1 - index)); }

// Bit positions count from the record's last byte: in an 8-byte record, byte 0 is at position 56
// and byte 7 at 0.
std::int64_t read_channel(std::span<const std::uint8_t> record, std::size_t index) {
    return static_cast<std::int64_t>(bits::get_value(record, byte_position(record.size(), index), 8));
}

void write_channel(std::span<std::uint8_t> record, std::size_t index, std::int64_t value) {
    bits::set_value(record, byte_position(record.size(), index), 8, value);
}

}  // namespace

// The layout is kept by pointer and must outlive the record; the file's bytes are copied, so
// `file` need not.
ColorRecord::ColorRecord(const ColorRecordLayout& layout, std::span<const std::uint8_t> file, std::uint32_t offset,
                         std::string label)
    : layout_(&layout), offset_(offset), label_(std::move(label)) {
    const auto bytes = slice(file, offset, layout.length, std::string(layout.name) + " record");
    bytes_.assign(bytes.begin(), bytes.end());
}

std::vector<RGBA> ColorRecord::colors() const {
    std::vector<RGBA> colors;
    for (const ColorBytes& at : layout_->colors) {
        // The alpha is a fixed 255, not read from the record, and set_colors does not write it
        // back.
        colors.push_back(
            {read_channel(bytes_, at.red), read_channel(bytes_, at.green), read_channel(bytes_, at.blue), 255});
    }
    return colors;
}

void ColorRecord::set_colors(std::span<const RGBA> colors) {
    // Tested before the first write, so a wrong count leaves the record unchanged.
    if (colors.size() != layout_->colors.size()) {
        throw Error(std::string(layout_->name) + " record holds " + std::to_string(layout_->colors.size()) +
                    " colours, not " + std::to_string(colors.size()));
    }
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const ColorBytes& at = layout_->colors[i];
        write_channel(bytes_, at.red, colors[i].red);
        write_channel(bytes_, at.green, colors[i].green);
        write_channel(bytes_, at.blue, colors[i].blue);
    }
}

void ColorRecord::write_back(std::span<std::uint8_t> file) const {
    // Checked again because the caller may pass a different buffer from the one the record was
    // read from.
    check_range(file.size(), offset_, bytes_.size(), std::string(layout_->name) + " record");
    // Copies the whole record, not just its colours, so changes made to these bytes in the file
    // since construction are overwritten.
    std::copy(bytes_.begin(), bytes_.end(), file.begin() + offset_);
}

}  // namespace pebble
