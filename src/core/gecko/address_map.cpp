#include "gecko/address_map.hpp"

#include <limits>

namespace pebble {
namespace {

// One row: offsets up to `up_to` (inclusive) move by `shift`. The first fitting row wins.
struct AddressRow {
    std::uint32_t up_to;
    std::int64_t shift;
};

constexpr std::uint32_t kAbove = std::numeric_limits<std::uint32_t>::max();

constexpr AddressRow kRamToDol[] = {
    {0x5520, -0x3000},   {0x5940, 0x3AE900},   {0x3B7240, -0x3420},
    {0x4613C0, -0x3000}, {0x4D63A0, -0xA4FE0}, {kAbove, -0xA6620},
};

constexpr AddressRow kDolToRam[] = {
    {0x3B3E20, 0x3000}, {0x3B3FC0, -0x3AE900}, {0x42E6C0, 0x3000}, {0x4313C0, 0xA4FE0}, {kAbove, 0xA6620},
};

template <std::size_t N>
std::int64_t shifted(const AddressRow (&rows)[N], std::uint32_t offset) {
    for (const AddressRow& row : rows)
        if (offset <= row.up_to) return offset + row.shift;
    return offset + rows[N - 1].shift;  // unreachable: the last row takes every offset
}

}  // namespace

std::int64_t to_dol_offset(std::uint32_t ram_offset) { return shifted(kRamToDol, ram_offset); }

std::uint32_t to_ram_offset(std::uint32_t dol_offset) {
    return static_cast<std::uint32_t>(shifted(kDolToRam, dol_offset));
}

}  // namespace pebble
