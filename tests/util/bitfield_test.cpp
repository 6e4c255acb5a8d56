/*
 * Pins down how bit fields are addressed in big-endian byte buffers. Offsets count up from the
 * lowest bit of the last byte, and word indexes in to_word and set_word also count from the end,
 * while record fields name their word from the start. Fixed examples set the convention first; a
 * sweep then compares get_value and set_value with a plain bit-by-bit model, and the remaining
 * tests cover an instruction word, the bounds and the field table.
 */
#include "util/bitfield.hpp"

#include <gtest/gtest.h>

#include "util/bytes.hpp"
#include "util/error.hpp"

namespace pebble::bits {
namespace {

TEST(BitField, NumbersBitsFromTheLastByte) {
    Bytes buffer{0x12, 0x34};
    // 0x1234 shifted right by 4 and cut to 8 bits is 0x23, so a field may straddle two bytes.
    EXPECT_EQ(get_value(buffer, 4, 8), 0x23u);
    Bytes three{0xAB, 0xCD, 0xEF};
    EXPECT_EQ(get_value(three, 0, 24), 0xABCDEFu);
    EXPECT_EQ(get_value(buffer, 2, 1), 1u);
    EXPECT_EQ(get_value(buffer, 0, 1), 0u);
}

TEST(BitField, WordsCountFromTheEnd) {
    Bytes buffer(24);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(i);
    // Twenty-four bytes are six words, so index 5 is the first one, bytes 0 to 3, and the default
    // index is the last one.
    EXPECT_EQ(to_word(buffer, 5), 0x00010203u);
    EXPECT_EQ(to_word(buffer), 0x14151617u);
    set_word(buffer, 0xDEADBEEF, 5);
    EXPECT_EQ(buffer[0], 0xDE);
    EXPECT_EQ(buffer[3], 0xEF);
    EXPECT_EQ(buffer[4], 0x04);
}

TEST(BitField, SetValueKeepsNeighboursAndTruncates) {
    Bytes buffer{0xFF, 0x00};
    // 0x1F does not fit in 4 bits: its low four, 0xF, are written, and the low half of the byte
    // stays 0.
    set_value(buffer, 4, 4, 0x1F);
    EXPECT_EQ(buffer, (Bytes{0xFF, 0xF0}));
    Bytes instruction(4);
    // -1 fills all 24 bits from bit 2 to bit 25, giving 0x03FFFFFC. Setting bit 0 and clearing bit
    // 2 then turns the last byte from 0xFC into 0xFD and 0xF9.
    set_value(instruction, 2, 24, -1);
    EXPECT_EQ(instruction, (Bytes{0x03, 0xFF, 0xFF, 0xFC}));
    set_value(instruction, 0, 1, 1);
    set_value(instruction, 2, 1, 0);
    EXPECT_EQ(instruction, (Bytes{0x03, 0xFF, 0xFF, 0xF9}));
}

// Bit `position` of the buffer, counted as the codec counts: from bit 0 of its last byte.
int bit_of(const Bytes& buffer, unsigned position) {
    return buffer[buffer.size() - 1 - position / 8] >> (position % 8) & 1;
}

// Whole values are read and written a byte at a time; every offset and width must agree with
// the bits one by one, and a write must leave every bit outside the field alone.
TEST(BitField, ValuesAgreeWithSingleBitsAtEveryOffsetAndWidth) {
    Bytes buffer(10);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(0x9D * i + 0x35);
    // The top bit is set, so the value is negative as a signed number and a 64-bit write covers
    // the sign too.
    const std::int64_t written = static_cast<std::int64_t>(0xA5C3F00F1E2D3C4BULL);
    // Width 0 is included: it must read as 0 and write nothing. Width 64 at an offset such as 1
    // touches nine bytes, more than one 64-bit word holds.
    for (unsigned size = 0; size <= 64; ++size) {
        for (unsigned offset = 0; offset + size <= 8 * buffer.size(); ++offset) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", size " << size);
            std::uint64_t expected = 0;
            // Builds the value from its highest bit down; testing before the decrement lets the
            // unsigned counter stop at 0.
            for (unsigned i = size; i-- > 0;)
                expected = expected << 1 | static_cast<std::uint64_t>(bit_of(buffer, offset + i));
            ASSERT_EQ(get_value(buffer, offset, size), expected);

            Bytes changed = buffer;
            set_value(changed, offset, size, written);
            for (unsigned position = 0; position < 8 * buffer.size(); ++position) {
                const bool inside = position >= offset && position < offset + size;
                const auto bits_written = static_cast<std::uint64_t>(written);
                // The shift is evaluated just for positions inside the field, so its count stays
                // between 0 and 63.
                const int bit =
                    inside ? static_cast<int>(bits_written >> (position - offset) & 1) : bit_of(buffer, position);
                ASSERT_EQ(bit_of(changed, position), bit) << "bit " << position;
            }
        }
    }
}

TEST(BitField, PowerPcOpcodeSitsInTheTopSixBits) {
    Bytes branch{0x48, 0x00, 0x00, 0x05};  // bl +4
    EXPECT_EQ(get_value(branch, 26, 6), 18u);
    EXPECT_EQ(get_value(branch, 2, 24), 1u);
    EXPECT_EQ(get_value(branch, 0, 2), 1u);
}

TEST(BitField, RefusesPositionsOutsideTheBuffer) {
    Bytes buffer(2);
    // Two bytes hold bits 0 to 15: bits 10 to 17 run past the end, bit 16 is the first one
    // outside, and a word needs four bytes.
    EXPECT_THROW(get_value(buffer, 10, 8), Error);
    EXPECT_THROW(set_value(buffer, 16, 1, 1), Error);
    EXPECT_THROW(to_word(buffer), Error);
}

TEST(BitField, RecordFieldsUseWordsFromTheStart) {
    // After the name come the word index, the highest bit and the lowest bit, both counted from
    // the end of that word. Bits 47 to 16 of word 1 therefore reach back into word 0 and cover
    // bytes 2 to 5.
    constexpr Field table[] = {{"damage", 0, 8, 0}, {"id", 1, 47, 16}};
    Bytes record{0x2C, 0x00, 0x01, 0x0A, 0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(read_field(record, *find_field(table, "damage")), 0x10Au);
    EXPECT_EQ(read_field(record, *find_field(table, "id")), 0x010A1122u);
    write_field(record, *find_field(table, "id"), 0xA1B2C3D4);
    EXPECT_EQ(record, (Bytes{0x2C, 0x00, 0xA1, 0xB2, 0xC3, 0xD4, 0x33, 0x44}));
    EXPECT_FALSE(find_field(table, "angle").has_value());
}

}  // namespace
}  // namespace pebble::bits
