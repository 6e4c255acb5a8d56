/*
 * Turns each piece into a stretch of output, trying the cheapest way first and letting the next
 * take what is left. Every way runs through `in_parts`, which alone advances `position_`, so
 * alignment checks, progress marks and output offsets share one count. `method_` only ever moves
 * from clone towards plain, and later pieces see the change. Gathered bytes are flushed before a
 * clone or kernel copy starts, and `finish` must follow the last piece.
 */
#include "disc/output_stream.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "disc/opened_file.hpp"
#include "disc/source_fingerprint.hpp"
#include "platform/file_calls.hpp"
#include "util/error.hpp"
#include "util/partial_file.hpp"

namespace pebble {
namespace {

// Shorter ranges are gathered whatever their alignment: one more call would cost more than the
// copy through the buffer saves.
constexpr std::uint64_t kShortRange = std::uint64_t{1} << 20;

}  // namespace

OutputStream::OutputStream(PartialFile& out, CopyMethod method, Reached reached, SourceFingerprint* fingerprint)
    : out_(out),
      method_(method),
      reached_(std::move(reached)),
      buffer_(out),
      fingerprint_(fingerprint),
      block_size_(platform::block_size(out_.descriptor())),
      page_size_(platform::page_size()) {}

template <typename Step>
std::uint64_t OutputStream::in_parts(std::uint64_t length, Step&& step) {
    std::uint64_t done = 0;
    while (done < length) {
        // Cuts at the next 4 MiB mark of the output, not of the range: 6 MiB starting at position
        // 3 MiB goes as 1, 4 and 1 MiB, with reports at 4 and 8 MiB.
        const std::uint64_t part = std::min(length - done, kReportEvery - position_ % kReportEvery);
        const std::uint64_t taken = step(done, part);
        done += taken;
        position_ += taken;
        // A step that took nothing may still stand on a mark already reported, so it must not
        // report it again.
        if (reached_ && taken > 0 && position_ % kReportEvery == 0) reached_(position_);
        if (taken < part) break;
    }
    return done;
}

void OutputStream::bytes(std::uint64_t, const SharedBytes& data, std::uint64_t start, std::uint64_t length) {
    const std::span<const std::uint8_t> bytes(data->data() + start, length);
    in_parts(length, [&](std::uint64_t done, std::uint64_t part) {
        buffer_.append(bytes.subspan(done, part));
        return part;
    });
}

void OutputStream::zeros(std::uint64_t, std::uint64_t length) {
    in_parts(length, [&](std::uint64_t, std::uint64_t part) {
        buffer_.append_zeros(part);
        return part;
    });
}

void OutputStream::span(std::uint64_t, const OpenedFile& source, std::uint64_t offset, std::uint64_t length) {
    const auto skip = [&](std::uint64_t count) {
        offset += count;
        length -= count;
    };
    if (length >= kShortRange && method_ == CopyMethod::clone && block_size_ > 0 &&
        offset % block_size_ == position_ % block_size_) {
        // Only whole blocks can be shared; the ragged ends are gathered.
        const std::uint64_t head = std::min(length, (block_size_ - position_ % block_size_) % block_size_);
        gather(source, offset, head);
        skip(head);
        const std::uint64_t shared = clone(source, offset, length / block_size_ * block_size_);
        fingerprint_unseen(source, offset, shared);
        skip(shared);
    }
    // Tested afresh on what cloning left: a refused clone arrives here with nearly the whole
    // range, while the tail of a complete one is under a block and normally falls through to
    // `gather`.
    if (length >= kShortRange && method_ != CopyMethod::plain && offset % page_size_ == position_ % page_size_) {
        const std::uint64_t copied = kernel_copy(source, offset, length);
        fingerprint_unseen(source, offset, copied);
        skip(copied);
    }
    gather(source, offset, length);
}

// Ranges shared or copied in the kernel never pass through memory: the fingerprint reads them.
void OutputStream::fingerprint_unseen(const OpenedFile& source, std::uint64_t offset, std::uint64_t length) {
    if (fingerprint_ && &source == &fingerprint_->source()) fingerprint_->reach(offset + length);
}

// A file on another file system (EXDEV) is copied the next way; any other refusal means the
// output's file system lacks the way altogether.
std::uint64_t OutputStream::clone(const OpenedFile& source, std::uint64_t offset, std::uint64_t length) {
    // Gathered bytes belong before this range, so they have to be in the file first.
    buffer_.flush();
    const int out = out_.descriptor();
    return in_parts(length, [&](std::uint64_t done, std::uint64_t part) -> std::uint64_t {
        if (platform::clone_range(source.descriptor(), offset + done, part, out, position_) != 0) {
            if (errno != EXDEV) method_ = CopyMethod::kernel;
            return 0;
        }
        // Cloning writes at an explicit offset and leaves the descriptor's file position alone,
        // but later writes continue from that position. `position_` still marks the start of this
        // part, hence the added `part`.
        if (::lseek(out, static_cast<off_t>(position_ + part), SEEK_SET) < 0) {
            throw Error("cannot write the output image " + out_.path().string() + ": " + std::strerror(errno));
        }
        return part;
    });
}

std::uint64_t OutputStream::kernel_copy(const OpenedFile& source, std::uint64_t offset, std::uint64_t length) {
    buffer_.flush();
    return in_parts(length, [&](std::uint64_t done, std::uint64_t part) -> std::uint64_t {
        std::uint64_t from = offset + done;
        std::uint64_t left = part;
        while (left > 0) {
            const long copied = platform::copy_in_kernel(source.descriptor(), from, out_.descriptor(), left);
            if (copied < 0 && errno == EINTR) continue;
            // EXDEV concerns this source only, so the method stays for other files. A result of
            // zero also ends the loop, without changing the method.
            if (copied < 0 && errno != EXDEV) method_ = CopyMethod::plain;
            if (copied <= 0) break;
            left -= static_cast<std::uint64_t>(copied);
        }
        // A count below `part` stops `in_parts`, and `span` then gathers the remainder.
        return part - left;
    });
}

void OutputStream::gather(const OpenedFile& source, std::uint64_t offset, std::uint64_t length) {
    // Stays empty unless this is the very file being fingerprinted, so bytes from replacement
    // files never enter the fingerprint.
    WriteBuffer::Seen seen;
    if (fingerprint_ && &source == &fingerprint_->source()) {
        seen = [&](std::uint64_t at, std::span<const std::uint8_t> bytes) { fingerprint_->passed(at, bytes); };
    }
    in_parts(length, [&](std::uint64_t done, std::uint64_t part) {
        buffer_.append_range(source, offset + done, part, seen);
        return part;
    });
}

}  // namespace pebble
