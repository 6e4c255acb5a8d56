/*
 * Reads and writes whole files, turning failures into Errors that name the path. A read checks
 * kind and size by path, opens the file, repeats the checks on the descriptor, then loops until it
 * has that many bytes or the file ends. A write goes straight to the given path and truncates what
 * is there.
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
    // The kind comes first because st_size is a meaningful length only for a regular file here.
    if (!S_ISREG(info.st_mode)) fail_read(path, "it is " + std::string(kind_of(info.st_mode)));
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > max_size) {
        fail_read(path, "it is " + std::to_string(size) + " bytes, more than the " + std::to_string(max_size) +
                            " bytes it may have");
    }
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        // A failed open leaves -1, which must not be closed.
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string_view kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "a regular file";
}

Bytes read_whole_file(const std::filesystem::path& path, std::uint64_t max_size) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) fail_read(path, std::strerror(errno));
    require_regular(path, info, max_size);
    // O_NONBLOCK keeps the open from waiting should the path have become a FIFO since the check.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    // Checked again on what was opened, and read no further than its size then: the file may
    // have been swapped since the check above.
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) fail_read(path, std::strerror(errno));
    require_regular(path, info, max_size);
    Bytes bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before any byte was read; the same read is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail_read(path, std::strerror(errno));
        // The file became shorter after fstat; the resize below drops the unread tail.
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
    // Closing flushes the stream's buffer, so an error such as a full disk may show only now; the
    // test must follow it.
    out.close();
    if (!out) throw Error("cannot write " + path.string() + ": " + std::strerror(errno));
}

}  // namespace pebble
