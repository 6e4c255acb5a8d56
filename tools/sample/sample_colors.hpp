#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "colors/color_catalogue.hpp"
#include "util/bytes.hpp"

namespace pebble::sample {

// The sample kit's colour catalogue: every group, file, draw, count and byte total of the real
// one and every offset it is known by; the other targets are placed inside the sample files.
// The same for every variant: only the files' filler differs.
const ColorCatalogue& sample_color_catalogue();

// The catalogue as the kit's "Data/colors.json".
std::string sample_color_catalogue_json();

// `filler` grown to hold every target of the catalogue file `name`, with a readable picture in
// each texture and a valid entry table at each Matrix. A file without targets comes back as is.
Bytes with_color_targets(std::string_view name, Bytes filler, std::uint32_t variant);

// The same structures as pieces (file offset and bytes), for a file built around them.
struct ColorTargetPiece {
    std::uint32_t offset;
    Bytes bytes;
};
std::vector<ColorTargetPiece> color_target_pieces(std::string_view name, std::uint32_t variant);

// Targets of fighter archives lie from here on, above everything else the sample puts there.
inline constexpr std::uint32_t kFighterColorArea = 0xC000;

}  // namespace pebble::sample
