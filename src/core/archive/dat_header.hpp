#pragma once

#include <cstddef>

namespace pebble::dat_header {

// The archive header's words (file offsets); bytes 0x14 to 0x1F are not read.
inline constexpr std::size_t kSize = 0x20;
inline constexpr std::size_t kFileSizeWord = 0x00;
inline constexpr std::size_t kDataBlockSizeWord = 0x04;
inline constexpr std::size_t kRelocationCountWord = 0x08;
inline constexpr std::size_t kRootCountWord = 0x0C;
inline constexpr std::size_t kReferenceCountWord = 0x10;

}  // namespace pebble::dat_header
