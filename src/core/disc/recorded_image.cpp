/*
 * Each call appends one piece in call order and copies no image bytes; nothing is sorted or
 * merged, so `length()`, which looks only at the last piece, relies on ascending output offsets.
 */
#include "disc/recorded_image.hpp"

#include "disc/opened_file.hpp"

namespace pebble {

void RecordedImage::span(std::uint64_t at, const OpenedFile& file, std::uint64_t offset, std::uint64_t length) {
    pieces_.push_back({Kind::span, at, length, file.path(), offset, nullptr});
}

void RecordedImage::bytes(std::uint64_t at, const SharedBytes& data, std::uint64_t start, std::uint64_t length) {
    pieces_.push_back({Kind::bytes, at, length, {}, start, data});
}

void RecordedImage::zeros(std::uint64_t at, std::uint64_t length) {
    pieces_.push_back({Kind::zeros, at, length, {}, 0, nullptr});
}

}  // namespace pebble
