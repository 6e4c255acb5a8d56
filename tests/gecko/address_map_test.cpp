// RAM offsets against executable offsets, row by row, and the free ranges mapped both ways.
#include "gecko/address_map.hpp"

#include <gtest/gtest.h>

#include "gecko/free_space.hpp"
#include "gecko/gecko_patcher.hpp"

namespace pebble::test {
namespace {

TEST(GeckoAddresses, EachRowHoldsUpToItsBound) {
    const struct {
        std::uint32_t ram;
        std::int64_t dol;
    } to_dol[] = {
        {0x1000, -0x2000},    {0x3100, 0x100},      {0x5520, 0x2520},     {0x5521, 0x3B3E21},   {0x5940, 0x3B4240},
        {0x5941, 0x2521},     {0x3B7240, 0x3B3E20}, {0x3B7241, 0x3B4241}, {0x4613C0, 0x45E3C0}, {0x4613C1, 0x3BC3E1},
        {0x4D63A0, 0x4313C0}, {0x4D63A1, 0x42FD81}, {0xFFFFFF, 0xF599DF},
    };
    for (const auto& c : to_dol) {
        SCOPED_TRACE(c.ram);
        EXPECT_EQ(to_dol_offset(c.ram), c.dol);
    }
    const struct {
        std::uint32_t dol;
        std::uint32_t ram;
    } to_ram[] = {
        {0x2C8, 0x32C8},      {0x3B3E20, 0x3B6E20}, {0x3B3E21, 0x5521},   {0x3B3FC0, 0x56C0},   {0x3B3FC1, 0x3B6FC1},
        {0x42E6C0, 0x4316C0}, {0x42E6C1, 0x4D36A1}, {0x4313C0, 0x4D63A0}, {0x4313C1, 0x4D79E1},
    };
    for (const auto& c : to_ram) {
        SCOPED_TRACE(c.dol);
        EXPECT_EQ(to_ram_offset(c.dol), c.ram);
    }
}

// Branches into free space are computed through to_ram_offset and written through to_dol_offset:
// both must agree on every word of every range. The extra section is where RAM above 0x4DEC00 lands.
TEST(GeckoAddresses, FreeRangesAndTheExtraSectionMapBothWays) {
    for (const FreeRange& range : kInitialFreeSpace) {
        for (const std::uint32_t at : {range.start, range.end - 4}) {
            SCOPED_TRACE(at);
            EXPECT_EQ(to_dol_offset(to_ram_offset(at)), at);
        }
    }
    EXPECT_EQ(to_dol_offset(kExtraSectionAddress - 0x80000000u), kExtraSectionOffset);
}

}  // namespace
}  // namespace pebble::test
