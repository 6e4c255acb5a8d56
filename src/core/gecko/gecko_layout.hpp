#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gecko/free_space.hpp"
#include "gecko/gecko_patcher.hpp"

namespace pebble {

// The executable region of the one supported image: from the executable at 0x1E800 to the file
// table at 0x456E00. What a command explanation checks codes against when it has no image.
inline constexpr std::uint64_t kSupportedExecutableSize = 0x438600;

// One code as a run will write it: the room it reserved and the pieces it writes there and over
// the game's own words.
struct PlacedGeckoCode {
    GeckoCode code;
    std::uint32_t reserved;
    std::vector<GeckoPiece> pieces;
};

// The Gecko codes of one command string laid out in command order, exactly as the run reserves
// and writes them, so that everything a run would refuse is refused before it writes a byte.
class GeckoLayout {
public:
    explicit GeckoLayout(std::uint64_t executable_size) : executable_size_(executable_size) {}

    // Lays out the code of command `name` behind the ones before. Refuses it (an Error, and the
    // layout stays as it was) when it cannot be read, addresses bytes outside the executable,
    // needs more free space than is left, or writes a word where an earlier code put an inserted
    // block or a hook, or places a hook or block over a word an earlier code wrote: either would
    // break the other code without a word. Two write lines to one word are allowed (the later
    // wins, as codes build on one another).
    PlacedGeckoCode add(std::string_view hex_text, const std::string& name);

private:
    struct Claim {
        std::string owner;
        PieceKind kind;
        std::int64_t begin;
        std::int64_t end;
    };

    std::uint64_t executable_size_;
    FreeSpace free_space_;
    std::vector<Claim> claims_;
};

}  // namespace pebble
