#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>

namespace pebble {

class OpenedFile;
class PartialFile;

// One reused, page-aligned buffer between the output's pieces and its file: small pieces (changed
// files, filler, short moved ranges) and ranges the kernel would copy slowly are gathered in it
// and reach the file in one write each time it fills, so a row of thousands of small pieces costs
// a handful of calls. Whatever it still holds must be flushed before anything else writes to the
// file.
class WriteBuffer {
public:
    static constexpr std::size_t kSize = std::size_t{4} << 20;

    explicit WriteBuffer(PartialFile& out);

    void append(std::span<const std::uint8_t> bytes);
    void append_zeros(std::uint64_t length);
    // Reads [offset, offset+length) of `source` straight into the buffer; `seen(offset, bytes)`,
    // if given, is shown each part read, before it is written.
    using Seen = std::function<void(std::uint64_t offset, std::span<const std::uint8_t> bytes)>;
    void append_range(const OpenedFile& source, std::uint64_t offset, std::uint64_t length, const Seen& seen = {});
    void flush();

private:
    // Fills the buffer `length` bytes at a time as far as it has room, writing it out whenever it
    // is full; `fill(room, done)` fills `room` with the bytes from `done` bytes into the piece.
    template <typename Fill>
    void append_with(std::uint64_t length, Fill&& fill);

    struct Free {
        void operator()(std::uint8_t* data) const { std::free(data); }
    };
    PartialFile& out_;
    std::unique_ptr<std::uint8_t[], Free> data_;
    std::size_t used_ = 0;
};

}  // namespace pebble
