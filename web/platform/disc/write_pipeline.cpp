/*
 * Lends one fixed buffer to the caller, then writes its first `used` bytes to the file.
 */
#include "disc/write_pipeline.hpp"

#include "util/partial_file.hpp"

namespace pebble {

WritePipeline::WritePipeline(PartialFile& out) : out_(out), buffer_(kBufferSize) {}

std::span<std::uint8_t> WritePipeline::take() { return buffer_; }

// `used` must not exceed kBufferSize; the span is made without a check.
void WritePipeline::send(std::size_t used) { out_.write(std::span(buffer_.data(), used)); }

}  // namespace pebble
