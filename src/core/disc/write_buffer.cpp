/*
 * Packs pieces of any length into buffers borrowed from the pipeline. The append methods differ
 * only in the fill they hand to `append_with`, which takes a buffer when none is held and sends it
 * once full. A partly filled buffer stays here between calls until `flush`.
 */
#include "disc/write_buffer.hpp"

#include <algorithm>
#include <cstring>

#include "disc/opened_file.hpp"

namespace pebble {

template <typename Fill>
void WriteBuffer::append_with(std::uint64_t length, Fill&& fill) {
    for (std::uint64_t done = 0; done < length;) {
        if (room_.empty()) room_ = pipeline_.take();
        // With 1 MiB buffers and none held, a 1.5 MiB piece is split into 1 MiB, sent at once, and
        // 0.5 MiB, kept.
        const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, room_.size() - used_));
        fill(room_.subspan(used_, part), done);
        used_ += part;
        done += part;
        // Sending here keeps a held buffer from ever being full at the top of the loop, where
        // `part` would be 0 and the loop would not end.
        if (used_ == room_.size()) send();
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

void WriteBuffer::send() {
    pipeline_.send(used_);
    room_ = {};
    used_ = 0;
}

void WriteBuffer::flush() {
    if (!room_.empty()) send();
    pipeline_.drain();
}

}  // namespace pebble
