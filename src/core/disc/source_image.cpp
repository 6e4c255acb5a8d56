/*
 * Opens a disc image read-only, takes its length once from the descriptor and serves byte ranges
 * by position. Both read calls check the range against that length before touching the file, so a
 * caller gets every byte asked for or an Error.
 */
#include "disc/source_image.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/error.hpp"

namespace pebble {

SourceImage::SourceImage(const std::filesystem::path& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw Error("cannot open the source image " + path.string() + ": " + std::strerror(errno));
    struct stat info {};
    // A constructor that throws never gets its destructor run, so the descriptor has to be closed
    // here.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        throw Error("the source image " + path.string() + " is not a regular file");
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
}

SourceImage::~SourceImage() {
    if (fd_ >= 0) ::close(fd_);
}

Bytes SourceImage::read(std::uint64_t offset, std::uint64_t size) const {
    check_range(size_, offset, size, "read of the source image");
    Bytes bytes(size);
    read_into(offset, bytes);
    return bytes;
}

void SourceImage::read_into(std::uint64_t offset, std::span<std::uint8_t> out) const {
    check_range(size_, offset, out.size(), "read of the source image");
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // pread may return fewer bytes than asked, and the loop goes on from there. Zero means the
        // file ended before the length taken at opening; without this exit the loop would never
        // finish.
        if (got <= 0) {
            throw Error("cannot read the source image " + path_.string() + " at " + hex(offset + done) + ": " +
                        (got < 0 ? std::strerror(errno) : "unexpected end of file"));
        }
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace pebble
