#pragma once

#include <vector>

#include "disc/image_layout.hpp"

namespace pebble {

// The layout's pieces in order, with neighbours that can go out in one call joined: source or
// file ranges that continue each other and runs of zeros. Small buffers next to each other are
// copied into one, so a row of changed headers is one write. The bytes they stand for are unchanged.
std::vector<ImageLayout::Piece> merged_pieces(const ImageLayout& layout);

}  // namespace pebble
