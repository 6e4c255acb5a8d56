/*
 * Reads whole files into memory and writes them out. Reading goes through open_regular_file, which
 * reports trouble as values: an errno, or a status without an open handle when the path is not a
 * regular file. read_whole_file turns either into an Error naming the path, then calls read until
 * it has the size taken at opening. Writing truncates the target and fills it in place through a
 * stream.
 */
#include "util/file_io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "util/error.hpp"

namespace pebble {
namespace {

[[noreturn]] void fail_read(const std::filesystem::path& path, const std::string& reason) {
    throw Error("cannot read " + path.string() + ": " + reason);
}

void require_regular(const std::filesystem::path& path, const struct stat& info, std::uint64_t max_size) {
    if (!S_ISREG(info.st_mode)) fail_read(path, "it is " + std::string(kind_of(info.st_mode)));
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > max_size) {
        fail_read(path, "it is " + std::to_string(size) + " bytes, more than the " + std::to_string(max_size) +
                            " bytes it may have");
    }
}

}  // namespace

std::string_view kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "a regular file";
}

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed first, as overwriting fd_ would leak it; the source
        // is left at -1, so its destructor closes nothing.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

RegularFile open_regular_file(const std::filesystem::path& path, int folder, bool follow_links) {
    RegularFile opened;
    if (::fstatat(folder, path.c_str(), &opened.info, follow_links ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        opened.error = errno;
        return opened;
    }
    // No errno is set for this case: error stays 0 and file stays empty, so a caller has to look
    // at info or file before reading.
    if (!S_ISREG(opened.info.st_mode)) return opened;
    FileHandle file(
        ::openat(folder, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW)));
    if (!file || ::fstat(file.get(), &opened.info) != 0) {
        // Copied before the return destroys the handle, whose close could change errno.
        opened.error = errno;
        return opened;
    }
    if (S_ISREG(opened.info.st_mode)) opened.file = std::move(file);
    return opened;
}

Bytes read_whole_file(const std::filesystem::path& path, std::uint64_t max_size) {
    const RegularFile opened = open_regular_file(path);
    if (opened.error != 0) fail_read(path, std::strerror(opened.error));
    // Read no further than its size when it was opened: the file may grow meanwhile.
    require_regular(path, opened.info, max_size);
    Bytes bytes(static_cast<std::size_t>(opened.info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(opened.file.get(), bytes.data() + done, bytes.size() - done);
        // A signal interrupted the read before any byte arrived, so the same request is made
        // again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail_read(path, std::strerror(errno));
        // The file became shorter after it was opened; the resize below then drops the unfilled
        // tail.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

void write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw Error("cannot write " + path.string() + ": " + std::strerror(errno));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what the stream still buffers, so a write failure that shows only then is
    // caught by the test below.
    out.close();
    if (!out) throw Error("cannot write " + path.string() + ": " + std::strerror(errno));
}

}  // namespace pebble
