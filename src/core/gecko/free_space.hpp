#pragma once

#include <cstdint>
#include <vector>

namespace pebble {

// A range of the executable the game never uses: executable offsets, end exclusive.
struct FreeRange {
    std::uint32_t start;
    std::uint32_t end;
    friend bool operator==(const FreeRange&, const FreeRange&) = default;
};

// Every run starts from these ranges, in this order.
inline constexpr FreeRange kInitialFreeSpace[] = {
    {0x2C8, 0x398},   {0x39C, 0x498},   {0x4E4, 0x598},   {0x5CC, 0x698},   {0x6CC, 0x798},       {0x8CC, 0x998},
    {0x99C, 0xA98},   {0xACC, 0xB98},   {0xBCC, 0xE98},   {0xECC, 0xF98},   {0xFCC, 0x1098},      {0x10CC, 0x1198},
    {0x1220, 0x1298}, {0x1308, 0x1398}, {0x1408, 0x1498}, {0x1508, 0x1598}, {0x15F0, 0x1698},     {0x16CC, 0x1898},
    {0x18CC, 0x1998}, {0x1ECC, 0x1F98}, {0x1FCC, 0x2098}, {0x20CC, 0x2198}, {0x3F73E8, 0x3F92EC}, {0x3F9420, 0x3FAC1C},
};

// The unused space Gecko codes are copied into. It belongs to one run: it only shrinks, and
// nothing reserved is given back, so no two codes of a run share a byte.
class FreeSpace {
public:
    FreeSpace();

    // First fit in the current order: the first range of at least `need` bytes leaves its place,
    // its remainder (possibly empty) goes to the end, and its start is returned. When no range
    // is large enough, nothing is reserved and the Error says how many bytes are missing: a code
    // written only in part would leave the player without what they asked for.
    std::uint32_t find_free_space(std::uint64_t need);

    const std::vector<FreeRange>& ranges() const { return ranges_; }

private:
    std::vector<FreeRange> ranges_;
};

}  // namespace pebble
