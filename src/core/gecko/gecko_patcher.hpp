#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gecko/free_space.hpp"
#include "gecko/gecko_code.hpp"
#include "util/bytes.hpp"

namespace pebble {

class DiscImage;

// Where the extra data section lives: the ninth data slot of the executable's header, pointed at
// the bytes right behind the executable, where RAM offsets above 0x4DEC00 land.
inline constexpr std::size_t kExtraSectionOffsetSlot = 0x3C;
inline constexpr std::size_t kExtraSectionAddressSlot = 0x84;
inline constexpr std::size_t kExtraSectionSizeSlot = 0xCC;
inline constexpr std::uint32_t kExtraSectionOffset = 0x4385E0;
inline constexpr std::uint32_t kExtraSectionAddress = 0x804DEC00;
inline constexpr std::uint32_t kExtraSectionSize = 0x20;

// Declares the extra section in the executable's header, in the image.
void expand_dol(DiscImage& disc);

// The PowerPC `b` instruction (relative, no link) over `displacement` words.
std::uint32_t branch(std::int64_t displacement);
// `b` from one RAM offset to another.
std::uint32_t branch_from_to(std::uint32_t from, std::uint32_t to);

// One piece a code writes into the executable.
enum class PieceKind { write_line, hook, inserted_block };
struct GeckoPiece {
    PieceKind kind;
    std::uint32_t ram_offset;
    std::int64_t dol_offset;  // negative below the executable's first section
    Bytes bytes;
};

// What the code writes when its room was reserved at executable offset `reserved`: its lines in
// order; each insert line puts a branch over its hook and its instructions, then a branch back
// behind the hook, into the room, block after block.
std::vector<GeckoPiece> plan_gecko_code(const GeckoCode& code, std::uint32_t reserved);

// What one code wrote: its pieces in order.
struct WrittenGeckoCode {
    std::string hex_text;
    std::vector<GeckoPiece> pieces;
};

// Applies one code to the executable in the image: reserves room for all its words (an Error,
// and nothing written, when there is too little), then writes its pieces and returns them. The
// executable is read from the image and written back, so codes build on the ones before.
WrittenGeckoCode activate_gecko_code(std::string_view hex_text, DiscImage& disc, FreeSpace& free_space);

// Refuses a code that cannot be read, hooks an address that is not a multiple of 4, or addresses
// bytes outside the executable: below its first section always, past `executable_size` bytes
// when it is known.
void check_gecko_code(std::string_view hex_text, std::optional<std::uint64_t> executable_size);

}  // namespace pebble
