#include "gecko/gecko_explain.hpp"

#include "gecko/address_map.hpp"
#include "gecko/gecko_patcher.hpp"
#include "util/bytes.hpp"

namespace pebble {
namespace {

constexpr const char* kIndent = "     ";

std::string address_text(std::uint32_t ram_offset, std::int64_t dol_offset) {
    const std::string dol = dol_offset < 0 ? "before the executable" : "executable offset " + hex(static_cast<std::uint64_t>(dol_offset));
    return hex(0x80000000u + ram_offset) + " (" + dol + ")";
}

std::string bytes_text(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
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

std::string explain_gecko_code(std::string_view hex_text, FreeSpace& free_space) {
    const GeckoCode code = read_gecko_code(hex_text);
    std::string text = std::string(kIndent) + std::to_string(code.words.size()) + " words in " +
                       std::to_string(code.lines.size()) + " write or insert line" +
                       (code.lines.size() == 1 ? "" : "s") + "; reserves " + std::to_string(code.reserved_bytes()) +
                       " bytes of free space";
    const std::optional<std::uint32_t> reserved =
        free_space.find_free_space(code.reserved_bytes(), [](const std::string&) {});
    if (!reserved) {
        return text + "\n" + kIndent + "no free range is that large: the run prints \"" +
               std::string(kNotEnoughFreeSpace) + "\" and writes nothing of this code\n";
    }
    text += " at " + address_text(to_ram_offset(*reserved), *reserved) + "\n";
    for (const GeckoPiece& piece : plan_gecko_code(code, *reserved)) {
        text += std::string(kIndent) + piece_name(piece.kind) + ": " + address_text(piece.ram_offset, piece.dol_offset) +
                " <- " + bytes_text(piece.bytes) + "\n";
    }
    return text;
}

}  // namespace pebble
