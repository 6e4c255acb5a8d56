#pragma once

#include <vector>

#include "disc/image_layout.hpp"

namespace pebble {

// The layout's pieces in order, with neighbours that can go out in one call joined: source or
// file ranges that continue each other and runs of zeros. Buffers stay apart (the output gathers
// small pieces as it writes). The bytes they stand for are unchanged.
std::vector<ImageLayout::Piece> merged_pieces(const ImageLayout& layout);

}  // namespace pebble
