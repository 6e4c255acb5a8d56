/*
 * Thin wrappers over system calls for reading, reserving, cloning, copying and renaming files. The
 * preprocessor picks one of two sets for the calls that depend on Linux; in the browser set they
 * fail with ENOSYS, except the rename, which is put together from lstat and rename.
 */
#include "platform/file_calls.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#if !defined(__EMSCRIPTEN__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace pebble::platform {

long read_at(int descriptor, std::span<std::uint8_t> into, std::uint64_t offset) {
    // May return fewer bytes than asked for, and 0 at the file's end.
    return ::pread(descriptor, into.data(), into.size(), static_cast<off_t>(offset));
}

std::optional<std::uint64_t> free_bytes(int descriptor) {
    struct statvfs disc {};
    if (::fstatvfs(descriptor, &disc) != 0) return std::nullopt;
    // f_bavail counts units of f_frsize. Widening it first keeps the product from wrapping:
    // 2,000,000 units of 4096 bytes are 8,192,000,000, more than 32 bits hold.
    return std::uint64_t{disc.f_bavail} * disc.f_frsize;
}

std::uint64_t block_size(int descriptor) {
    struct stat info {};
    return ::fstat(descriptor, &info) == 0 && info.st_blksize > 0 ? static_cast<std::uint64_t>(info.st_blksize) : 0;
}

std::uint64_t page_size() { return static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)); }

#if defined(__EMSCRIPTEN__)

// The browser's file systems keep files in memory or read them from the page: there is nothing to
// reserve, share or copy below the program.
int reserve_length(int, std::uint64_t) { return ENOSYS; }

int clone_range(int, std::uint64_t, std::uint64_t, int, std::uint64_t) {
    errno = ENOSYS;
    return -1;
}

long copy_in_kernel(int, std::uint64_t&, int, std::size_t) {
    errno = ENOSYS;
    return -1;
}

// One program and one thread use the file system there, so nothing can take the name in between.
int rename_without_replacing(const char* from, const char* to) {
    // lstat does not follow links, so even a dangling link counts as having the name.
    struct stat there {};
    if (::lstat(to, &there) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

#else

int reserve_length(int descriptor, std::uint64_t length) {
    // Mode 0 also extends the file's size to `length` when it is shorter.
    return ::fallocate(descriptor, 0, 0, static_cast<off_t>(length)) == 0 ? 0 : errno;
}

int clone_range(int source, std::uint64_t offset, std::uint64_t length, int out, std::uint64_t out_offset) {
    const file_clone_range range{source, offset, length, out_offset};
    // The call is made on the destination, with the source's descriptor inside the range. A length
    // of 0 means up to the source's end.
    return ::ioctl(out, FICLONERANGE, &range);
}

long copy_in_kernel(int source, std::uint64_t& offset, int out, std::size_t length) {
    loff_t from = static_cast<loff_t>(offset);
    // With a pointer for the source, its own file position stays put and `from` advances; the null
    // makes the output's position move instead.
    const ssize_t copied = ::copy_file_range(source, &from, out, nullptr, length, 0);
    offset = static_cast<std::uint64_t>(from);
    return copied;
}

int rename_without_replacing(const char* from, const char* to) {
    // The kernel checks and renames in one step, so no other process can take the name in between.
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

#endif

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace pebble::platform
