/*
 * Places codes one after another and refuses one that clashes with those before it. Each code is
 * first checked alone, then given space and planned, and its pieces are compared with the claims
 * of accepted codes. Space and claims are stored only after the last comparison.
 */
#include "gecko/gecko_layout.hpp"

#include "util/bytes.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

std::string piece_text(PieceKind kind) {
    switch (kind) {
        case PieceKind::write_line: return "write line";
        case PieceKind::hook: return "hook";
        case PieceKind::inserted_block: return "inserted block";
    }
    return "";
}

// Both ends are nonnegative here, since check_gecko_code has already refused lines before the
// executable.
std::string span_text(std::int64_t begin, std::int64_t end) {
    return "executable offsets " + hex(static_cast<std::uint64_t>(begin)) + " to " +
           hex(static_cast<std::uint64_t>(end));
}

}  // namespace

PlacedGeckoCode GeckoLayout::add(std::string_view hex_text, const std::string& name) {
    check_gecko_code(hex_text, executable_size_);
    GeckoCode code = read_gecko_code(hex_text);
    FreeSpace free_space = free_space_;  // committed only when the code is accepted
    const std::uint32_t reserved = free_space.find_free_space(code.reserved_bytes());
    std::vector<GeckoPiece> pieces = plan_gecko_code(code, reserved);

    std::vector<Claim> claims;
    for (const GeckoPiece& piece : pieces) {
        const Claim claim{name, piece.kind, piece.dol_offset,
                          piece.dol_offset + static_cast<std::int64_t>(piece.bytes.size())};
        for (const Claim& earlier : claims_) {
            // Ends are exclusive, so 0x100 to 0x104 and 0x104 to 0x108 merely touch and do not
            // clash.
            if (claim.begin >= earlier.end || earlier.begin >= claim.end) continue;
            if (claim.kind == PieceKind::write_line && earlier.kind == PieceKind::write_line) continue;
            throw Error("its " + piece_text(claim.kind) + " at " + span_text(claim.begin, claim.end) +
                        " overlaps the " + piece_text(earlier.kind) + " of " + earlier.owner + " at " +
                        span_text(earlier.begin, earlier.end));
        }
        // Collected apart from claims_, so a refusal partway through leaves no claims behind.
        claims.push_back(claim);
    }
    free_space_ = std::move(free_space);
    claims_.insert(claims_.end(), claims.begin(), claims.end());
    return {std::move(code), reserved, std::move(pieces)};
}

}  // namespace pebble
