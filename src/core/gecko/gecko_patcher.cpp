/*
 * Turns parsed Gecko lines into bytes for the executable and writes them into a disc image.
 * Planning is kept apart from writing: plan_gecko_code only computes pieces, which lets a layout
 * examine them without an image, while activate_gecko_code reserves space, plans, and copies the
 * pieces over the executable. An insert line becomes two pieces, a branch at the hooked address
 * and a block in free space that branches back.
 */
#include "gecko/gecko_patcher.hpp"

#include <algorithm>
#include <string>

#include "disc/disc_image.hpp"
#include "gecko/address_map.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// PowerPC's relative branch: opcode 18 in the top six bits, then a 24-bit signed word
// displacement, with the two lowest bits left clear.
constexpr std::uint32_t kBranchOpcode = 18u << 26;
constexpr std::uint32_t kDisplacementMask = 0xFFFFFF;

// Most significant byte first; a size of 2 turns 0x1234 into 12 34.
Bytes word_bytes(std::uint32_t value, std::size_t size = 4) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
    return bytes;
}

void put_piece(Bytes& dol, const GeckoPiece& piece) {
    const std::string what = "the Gecko code's bytes for " + hex(0x80000000u + piece.ram_offset);
    // Tested before the cast to unsigned, so check_range sees only nonnegative offsets.
    if (piece.dol_offset < 0) throw Error(what + " lie before the executable");
    check_range(dol.size(), static_cast<std::uint64_t>(piece.dol_offset), piece.bytes.size(), what);
    std::copy(piece.bytes.begin(), piece.bytes.end(), dol.begin() + piece.dol_offset);
}

}  // namespace

void expand_dol(DiscImage& disc) {
    Bytes dol = disc.get_dol();
    write_be32(dol, kExtraSectionOffsetSlot, kExtraSectionOffset);
    write_be32(dol, kExtraSectionAddressSlot, kExtraSectionAddress);
    write_be32(dol, kExtraSectionSizeSlot, kExtraSectionSize);
    disc.write_dol(std::move(dol));
}

// Takes words, not bytes. The mask keeps the low 24 bits of a negative value: -1 becomes
// 0x4BFFFFFC.
std::uint32_t branch(std::int64_t displacement) {
    return kBranchOpcode | (static_cast<std::uint32_t>(displacement) & kDisplacementMask) << 2;
}

std::uint32_t branch_from_to(std::uint32_t from, std::uint32_t to) {
    // An arithmetic shift floors, so a displacement backwards counts whole words as well.
    return branch((std::int64_t{to} - std::int64_t{from}) >> 2);
}

std::vector<GeckoPiece> plan_gecko_code(const GeckoCode& code, std::uint32_t reserved) {
    std::vector<GeckoPiece> pieces;
    const auto piece = [&](PieceKind kind, std::uint32_t ram_offset, std::int64_t dol_offset, Bytes bytes) {
        pieces.push_back({kind, ram_offset, dol_offset, std::move(bytes)});
    };
    // Blocks always fit the reservation: an insert line with k instructions accounts for k + 3
    // reserved words (two leading words and the zero word included), but its block takes only k +
    // 1.
    std::uint32_t position = reserved;
    std::size_t previous_block = 0;  // words
    for (const GeckoLine& line : code.lines) {
        if (line.kind == LineKind::write) {
            piece(PieceKind::write_line, line.address, to_dol_offset(line.address),
                  word_bytes(line.value.value, line.value.size));
            continue;
        }
        // The first block starts at the reservation itself, as previous_block is still 0. A block
        // of three instructions and its branch back moves the next one on by 16 bytes. Write lines
        // take no room here.
        position += static_cast<std::uint32_t>(4 * previous_block);
        const std::uint32_t block_ram = to_ram_offset(position);
        piece(PieceKind::hook, line.address, to_dol_offset(line.address),
              word_bytes(branch_from_to(line.address, block_ram)));
        Bytes block;
        for (const std::uint32_t instruction : line.instructions) {
            const Bytes bytes = word_bytes(instruction);
            block.insert(block.end(), bytes.begin(), bytes.end());
        }
        // The branch back sits right after the instructions, and its displacement counts from
        // there. It returns to the word after the hook; the word the hook replaces is not copied
        // into the block.
        const auto after = static_cast<std::uint32_t>(position + block.size());
        const Bytes back = word_bytes(branch_from_to(to_ram_offset(after), line.address + 4));
        block.insert(block.end(), back.begin(), back.end());
        piece(PieceKind::inserted_block, block_ram, position, std::move(block));
        previous_block = line.instructions.size() + 1;
    }
    return pieces;
}

WrittenGeckoCode activate_gecko_code(std::string_view hex_text, DiscImage& disc, FreeSpace& free_space) {
    Bytes dol = disc.get_dol();
    const GeckoCode code = read_gecko_code(hex_text);
    const std::uint32_t reserved = free_space.find_free_space(code.reserved_bytes());
    WrittenGeckoCode written{std::string(hex_text), plan_gecko_code(code, reserved)};
    // Pieces go into a local copy, so an Error from one of them comes before write_dol is called.
    // Where pieces overlap, the later one wins.
    for (const GeckoPiece& piece : written.pieces) put_piece(dol, piece);
    disc.write_dol(std::move(dol));
    return written;
}

void check_gecko_code(std::string_view hex_text, std::optional<std::uint64_t> executable_size) {
    for (const GeckoLine& line : read_gecko_code(hex_text).lines) {
        // A branch lands on whole instructions only: a hook between two would be jumped over.
        if (line.kind == LineKind::insert && line.address % 4 != 0) {
            throw Error("the insert line at word " + std::to_string(line.first_word + 1) + " hooks " +
                        hex(0x80000000u + line.address) + ", not a multiple of 4");
        }
        const std::int64_t at = to_dol_offset(line.address);
        // An insert line is measured by its hook, a single word, since its block goes elsewhere.
        const std::uint64_t size = line.kind == LineKind::write ? line.value.size : 4;
        // With a size of 0x438600, a 4-byte write at 0x4385FC just fits. Without a size, only
        // offsets below 0 fail, so the message below reads *executable_size only when it is set.
        if (at >= 0 && (!executable_size || static_cast<std::uint64_t>(at) + size <= *executable_size)) continue;
        const std::string message = "the " + std::string(line.kind == LineKind::write ? "write" : "insert") +
                                    " line at word " + std::to_string(line.first_word + 1) + " addresses " +
                                    hex(0x80000000u + line.address) + ", outside the executable";
        throw Error(message + (at < 0 ? " (before its start)"
                                      : " (past its end: executable offset " + hex(static_cast<std::uint64_t>(at)) +
                                            " of " + hex(*executable_size) + " bytes)"));
    }
}

}  // namespace pebble
