#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "colors/rgba.hpp"
#include "util/bytes.hpp"

namespace pebble {

// A table of vertex colours: bytes 1-2 hold the entry count C; entry i starts at 4 + i * (2 + D)
// with its 16-bit colour, then D bytes that stay as they are. Bytes 0 and 3 are not used.
class Matrix {
public:
    static constexpr std::uint32_t kHeaderSize = 4;
    static constexpr std::uint32_t kCountOffset = 1;
    static constexpr std::uint32_t kColorSize = 2;

    // The whole table's length at `offset`; Error when its header or entries leave the file.
    static std::uint32_t table_length(std::span<const std::uint8_t> file, std::uint32_t offset,
                                      std::uint32_t dimension);

    // Copies the table at `offset`; refuses (Error) a table outside `file` or a dimension not 2 or 3.
    Matrix(std::span<const std::uint8_t> file, std::uint32_t offset, std::uint32_t dimension = 3,
           std::string label = {});

    std::vector<RGBA> vertex_colors() const;
    void set_vertex_colors(std::span<const RGBA> colors);
    void write_back(std::span<std::uint8_t> file) const;

    std::uint32_t offset() const { return offset_; }
    std::uint32_t dimension() const { return dimension_; }
    std::uint32_t count() const;
    const Bytes& bytes() const { return bytes_; }
    const std::string& label() const { return label_; }

private:
    std::uint32_t entry_offset(std::uint32_t index) const { return kHeaderSize + index * (kColorSize + dimension_); }

    std::uint32_t offset_;
    std::uint32_t dimension_;
    Bytes bytes_;
    std::string label_;
};

}  // namespace pebble
