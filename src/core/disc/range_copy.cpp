#include "disc/range_copy.hpp"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "disc/opened_file.hpp"
#include "util/bytes.hpp"
#include "util/error.hpp"
#include "util/partial_file.hpp"

namespace pebble {
namespace {

// Parts small enough that each takes well under 100 ms even on a slow disk (a stop is noticed
// between parts), large enough that the calls stay few. Shared blocks cost no copying, so their
// parts are larger.
constexpr std::uint64_t kCopyPart = 16 << 20;
constexpr std::uint64_t kClonePart = 256 << 20;

}  // namespace

RangeCopier::RangeCopier(PartialFile& out, CopyMethod method, Copied copied)
    : out_(out), method_(method), copied_(std::move(copied)) {
    struct stat info {};
    if (::fstat(out_.descriptor(), &info) == 0 && info.st_blksize > 0) {
        block_size_ = static_cast<std::uint64_t>(info.st_blksize);
    }
}

void RangeCopier::copy(const OpenedFile& source, std::uint64_t offset, std::uint64_t length, std::uint64_t at) {
    // Only whole blocks can be shared, and only where the range sits at the same place within a
    // block on both sides; the ragged ends are copied.
    if (method_ == CopyMethod::clone && block_size_ > 0 && offset % block_size_ == at % block_size_) {
        const std::uint64_t head = std::min(length, (block_size_ - at % block_size_) % block_size_);
        const std::uint64_t body = (length - head) / block_size_ * block_size_;
        if (body > 0) {
            copy_unshared(source, offset, head);
            const std::uint64_t cloned = clone(source, offset + head, body, at + head);
            offset += head + cloned;
            at += head + cloned;
            length -= head + cloned;
        }
    }
    copy_unshared(source, offset, length);
}

void RangeCopier::copy_unshared(const OpenedFile& source, std::uint64_t offset, std::uint64_t length) {
    if (method_ != CopyMethod::plain) {
        const std::uint64_t copied = kernel_copy(source, offset, length);
        offset += copied;
        length -= copied;
    }
    plain_copy(source, offset, length);
}

// A file on another file system (EXDEV) is copied the next way; any other refusal means the
// output's file system lacks the way altogether.
std::uint64_t RangeCopier::clone(const OpenedFile& source, std::uint64_t offset, std::uint64_t length,
                                 std::uint64_t at) {
    const int out = out_.descriptor();
    std::uint64_t done = 0;
    while (done < length) {
        // Whole blocks only: the part is a multiple of any block size the file system has.
        const std::uint64_t part = std::min(length - done, kClonePart);
        const file_clone_range range{source.descriptor(), offset + done, part, at + done};
        if (::ioctl(out, FICLONERANGE, &range) != 0) {
            if (errno != EXDEV) method_ = CopyMethod::kernel;
            break;
        }
        done += part;
        if (::lseek(out, static_cast<off_t>(at + done), SEEK_SET) < 0) {
            throw Error("cannot write the output image " + out_.path().string() + ": " + std::strerror(errno));
        }
        report(part);
    }
    return done;
}

std::uint64_t RangeCopier::kernel_copy(const OpenedFile& source, std::uint64_t offset, std::uint64_t length) {
    loff_t from = static_cast<loff_t>(offset);
    std::uint64_t left = length;
    while (left > 0) {
        const ssize_t done =
            ::copy_file_range(source.descriptor(), &from, out_.descriptor(), nullptr, std::min(left, kCopyPart), 0);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0 && errno != EXDEV) method_ = CopyMethod::plain;
        if (done <= 0) break;
        left -= static_cast<std::uint64_t>(done);
        report(static_cast<std::uint64_t>(done));
    }
    return length - left;
}

void RangeCopier::plain_copy(const OpenedFile& source, std::uint64_t offset, std::uint64_t length) {
    static constexpr std::uint64_t kChunk = 4 << 20;
    if (length == 0) return;
    Bytes buffer(std::min(length, kChunk));
    while (length > 0) {
        const std::uint64_t part = std::min(length, kChunk);
        source.read_into(offset, std::span(buffer.data(), part));
        out_.write(std::span(buffer.data(), part));
        offset += part;
        length -= part;
        report(part);
    }
}

}  // namespace pebble
