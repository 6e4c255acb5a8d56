/*
 * Describes in text where a Gecko code goes and which bytes it writes. The code is really added to
 * the shared layout, so each call reserves space and later codes are explained around it. An Error
 * from the layout leaves before any text is built.
 */
#include "gecko/gecko_explain.hpp"

#include "gecko/address_map.hpp"
#include "util/bytes.hpp"

namespace pebble {
namespace {

constexpr const char* kIndent = "     ";

std::string address_text(std::uint32_t ram_offset, std::int64_t dol_offset) {
    // The sign is tested before the cast, which would turn a negative offset into a huge one. RAM
    // offset 0x3100 reads as executable offset 0x100, while 0x1234 lies before the executable.
    const std::string dol =
        dol_offset < 0 ? "before the executable" : "executable offset " + hex(static_cast<std::uint64_t>(dol_offset));
    return hex(0x80000000u + ram_offset) + " (" + dol + ")";
}

std::string bytes_text(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A space goes before every fourth byte but the first, so eight bytes print as "60000000
        // 4E800020".
        if (i > 0 && i % 4 == 0) text += ' ';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

constexpr const char* piece_name(PieceKind kind) {
    switch (kind) {
        case PieceKind::write_line: return "write line";
        case PieceKind::hook: return "insert line, branch over the hook";
        case PieceKind::inserted_block: return "insert line, instructions and branch back";
    }
    return "";
}

}  // namespace

std::string explain_gecko_code(std::string_view hex_text, const std::string& name, GeckoLayout& layout) {
    const PlacedGeckoCode placed = layout.add(hex_text, name);
    const GeckoCode& code = placed.code;
    std::string text = std::string(kIndent) + std::to_string(code.words.size()) + " words in " +
                       std::to_string(code.lines.size()) + " write or insert line" +
                       (code.lines.size() == 1 ? "" : "s") + "; reserves " + std::to_string(code.reserved_bytes()) +
                       " bytes of free space at " + address_text(to_ram_offset(placed.reserved), placed.reserved) +
                       "\n";
    for (const GeckoPiece& piece : placed.pieces) {
        text += std::string(kIndent) + piece_name(piece.kind) + ": " +
                address_text(piece.ram_offset, piece.dol_offset) + " <- " + bytes_text(piece.bytes) + "\n";
    }
    return text;
}

}  // namespace pebble
