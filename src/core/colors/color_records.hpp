#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "colors/rgba.hpp"
#include "util/bytes.hpp"

namespace pebble {

// Byte positions of one colour's red, green and blue inside a record.
struct ColorBytes {
    std::size_t red;
    std::size_t green;
    std::size_t blue;
};

// A fixed-length colour record kind: its name, length and colours, in order.
struct ColorRecordLayout {
    std::string_view name;
    std::size_t length;
    std::span<const ColorBytes> colors;
};

inline constexpr ColorBytes kCF1ColorBytes[] = {{2, 3, 4}};
inline constexpr ColorBytes kCF2ColorBytes[] = {{2, 3, 4}, {9, 10, 11}};
inline constexpr ColorBytes kZeroSevenBytes[] = {{4, 5, 6}, {8, 9, 10}};  // byte 3, transparency, stays
inline constexpr ColorBytes kFourTwoFourEightBytes[] = {{0, 1, 2}, {4, 5, 6}};

inline constexpr ColorRecordLayout kCF1ColorLayout{"CF1Color", 5, kCF1ColorBytes};
inline constexpr ColorRecordLayout kCF2ColorLayout{"CF2Color", 12, kCF2ColorBytes};
inline constexpr ColorRecordLayout kZeroSevenLayout{"ZeroSeven", 12, kZeroSevenBytes};
inline constexpr ColorRecordLayout kFourTwoFourEightLayout{"FourTwoFourEight", 18, kFourTwoFourEightBytes};

// A copy of a record's bytes taken when it is added, with its offset in the file. Changes stay in
// the copy until write_back; colour bytes are read and written through the bit-field codec.
class ColorRecord {
public:
    // Refuses (Error) a record that does not lie inside `file`.
    ColorRecord(const ColorRecordLayout& layout, std::span<const std::uint8_t> file, std::uint32_t offset,
                std::string label = {});

    std::vector<RGBA> colors() const;  // alpha 255
    void set_colors(std::span<const RGBA> colors);
    void write_back(std::span<std::uint8_t> file) const;

    std::uint32_t offset() const { return offset_; }
    const Bytes& bytes() const { return bytes_; }
    const std::string& label() const { return label_; }

private:
    const ColorRecordLayout* layout_;
    std::uint32_t offset_;
    Bytes bytes_;
    std::string label_;
};

// One record kind of a fixed layout.
template <const ColorRecordLayout& Layout>
struct FixedColorRecord : ColorRecord {
    FixedColorRecord(std::span<const std::uint8_t> file, std::uint32_t offset, std::string label = {})
        : ColorRecord(Layout, file, offset, std::move(label)) {}
};

using CF1Color = FixedColorRecord<kCF1ColorLayout>;
using CF2Color = FixedColorRecord<kCF2ColorLayout>;
using ZeroSeven = FixedColorRecord<kZeroSevenLayout>;
using FourTwoFourEight = FixedColorRecord<kFourTwoFourEightLayout>;

}  // namespace pebble
