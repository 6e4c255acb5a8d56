#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The file calls the core makes beyond open, read, write and close, each as the system gives it:
// a result or -1 with errno set, as the POSIX call it stands for. Where a system lacks a call, it
// fails with ENOSYS and the caller takes its next way, as it does where a file system refuses.
struct stat;

namespace pebble::platform {

// Reads up to into.size() bytes at `offset` of `descriptor` without moving its position (pread).
long read_at(int descriptor, std::span<std::uint8_t> into, std::uint64_t offset);

// Allocates the file's first `length` bytes without writing them (fallocate); returns 0 or errno.
int reserve_length(int descriptor, std::uint64_t length);

// Bytes free to an unprivileged writer on the file system holding `descriptor`; nothing when the
// system does not say.
std::optional<std::uint64_t> free_bytes(int descriptor);

// The file system's preferred block size for `descriptor`; 0 when it does not say.
std::uint64_t block_size(int descriptor);

std::uint64_t page_size();

// Makes [offset, offset+length) of `source` the same blocks as `out` at `out_offset`, sharing
// them (a reflink); returns 0 or -1.
int clone_range(int source, std::uint64_t offset, std::uint64_t length, int out, std::uint64_t out_offset);

// Copies up to `length` bytes of `source` from `offset` (advanced by what was copied) to `out` at
// its position, inside the kernel; returns the bytes copied, 0 at the source's end, or -1.
long copy_in_kernel(int source, std::uint64_t& offset, int out, std::size_t length);

// Renames `from` to `to` only if nothing has the name `to` (EEXIST otherwise); returns 0 or -1.
int rename_without_replacing(const char* from, const char* to);
// True when the two statuses (stat, lstat or fstat) are of one file: the same device and inode.
bool same_file(const struct stat& a, const struct stat& b);

}  // namespace pebble::platform
