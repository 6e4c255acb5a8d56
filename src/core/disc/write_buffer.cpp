#include "disc/write_buffer.hpp"

#include <algorithm>
#include <cstring>
#include <new>

#include "disc/opened_file.hpp"
#include "util/partial_file.hpp"

namespace pebble {
namespace {

// Whole pages on both ends: a write of a full buffer then covers whole pages of the file's cache.
constexpr std::size_t kAlignment = 4096;

}  // namespace

WriteBuffer::WriteBuffer(PartialFile& out)
    : out_(out), data_(static_cast<std::uint8_t*>(std::aligned_alloc(kAlignment, kSize))) {
    if (!data_) throw std::bad_alloc();
}

template <typename Fill>
void WriteBuffer::append_with(std::uint64_t length, Fill&& fill) {
    for (std::uint64_t done = 0; done < length;) {
        const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, kSize - used_));
        fill(std::span(data_.get() + used_, part), done);
        used_ += part;
        done += part;
        if (used_ == kSize) flush();
    }
}

void WriteBuffer::append(std::span<const std::uint8_t> bytes) {
    append_with(bytes.size(), [&](std::span<std::uint8_t> room, std::uint64_t done) {
        std::memcpy(room.data(), bytes.data() + done, room.size());
    });
}

void WriteBuffer::append_zeros(std::uint64_t length) {
    append_with(length, [](std::span<std::uint8_t> room, std::uint64_t) { std::fill(room.begin(), room.end(), 0); });
}

void WriteBuffer::append_range(const OpenedFile& source, std::uint64_t offset, std::uint64_t length, const Seen& seen) {
    append_with(length, [&](std::span<std::uint8_t> room, std::uint64_t done) {
        source.read_into(offset + done, room);
        if (seen) seen(offset + done, room);
    });
}

void WriteBuffer::flush() {
    if (used_ == 0) return;
    out_.write(std::span(data_.get(), used_));
    used_ = 0;
}

}  // namespace pebble
