/*
 * Opens a regular file, remembers its size and serves reads at given positions. Both read methods
 * check the range against the size taken at opening, and `read` leaves the filling of its buffer
 * to `read_into`. Each failure is thrown as an Error.
 */
#include "disc/opened_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/error.hpp"
#include "util/file_io.hpp"

namespace pebble {

// Its kind is checked before it is opened (opening a FIFO blocks, opening a device may act on
// it) and again on what was opened, which cannot block.
OpenedFile::OpenedFile(const std::filesystem::path& path, std::string what) : path_(path), what_(std::move(what)) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throw Error("cannot open " + what_ + " " + path.string() + ": " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw Error(what_ + " " + path.string() + " is " + std::string(kind_of(info.st_mode)) + ", not a regular file");
    }
    // O_NONBLOCK keeps this from waiting if the path has become a FIFO since the check; O_CLOEXEC
    // keeps the descriptor out of programs the process executes.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw Error("cannot open " + what_ + " " + path.string() + ": " + std::strerror(errno));
    // Closed by hand because the destructor does not run when a constructor throws.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        throw Error(what_ + " " + path.string() + " changed while it was opened");
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
}

OpenedFile::~OpenedFile() {
    if (fd_ >= 0) ::close(fd_);
}

Bytes OpenedFile::read(std::uint64_t offset, std::uint64_t size) const {
    // Checked before the buffer is allocated, so a size beyond the file throws instead of claiming
    // that much memory.
    check_range(size_, offset, size, "read of " + what_);
    Bytes bytes(size);
    read_into(offset, bytes);
    return bytes;
}

void OpenedFile::read_into(std::uint64_t offset, std::span<std::uint8_t> out) const {
    check_range(size_, offset, out.size(), "read of " + what_);
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // Zero inside the checked range means the file shrank after opening; going on would loop
        // forever.
        if (got <= 0) {
            throw Error("cannot read " + what_ + " " + path_.string() + " at " + hex(offset + done) + ": " +
                        (got < 0 ? std::strerror(errno) : "unexpected end of file"));
        }
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace pebble
