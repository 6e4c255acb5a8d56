#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "disc/write_pipeline.hpp"

namespace pebble {

class OpenedFile;
class PartialFile;

// Gathers the output's pieces (changed files, filler, moved ranges read from their files) into the
// pipeline's buffers, each sent to the file when it is full, so a row of thousands of small pieces
// costs a handful of writes and reading overlaps with writing. Whatever it still holds must be
// flushed before anything else writes to the file.
class WriteBuffer {
public:
    explicit WriteBuffer(PartialFile& out) : pipeline_(out) {}

    void append(std::span<const std::uint8_t> bytes);
    void append_zeros(std::uint64_t length);
    // Reads [offset, offset+length) of `source` straight into the buffer; `seen(offset, bytes)`,
    // if given, is shown each part read, before it is written.
    using Seen = std::function<void(std::uint64_t offset, std::span<const std::uint8_t> bytes)>;
    void append_range(const OpenedFile& source, std::uint64_t offset, std::uint64_t length, const Seen& seen = {});
    // Sends what is gathered and waits until all of it is in the file.
    void flush();

private:
    // Fills buffers as far as each has room, sending each when it is full; `fill(room, done)`
    // fills `room` with the bytes from `done` bytes into the piece.
    template <typename Fill>
    void append_with(std::uint64_t length, Fill&& fill);
    // Sends the buffer being filled, full or not.
    void send();

    WritePipeline pipeline_;
    std::span<std::uint8_t> room_;  // the buffer being filled; empty: none taken
    std::size_t used_ = 0;
};

}  // namespace pebble
