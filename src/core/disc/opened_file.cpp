/*
 * Opens a regular file once, records its size, and serves reads at absolute offsets checked
 * against that size. `read` allocates the result and leaves the loop to `read_into`, which fills
 * the whole span or throws.
 */
#include "disc/opened_file.hpp"

#include <cerrno>
#include <cstring>

#include "platform/file_calls.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"

namespace pebble {

OpenedFile::OpenedFile(const std::filesystem::path& path, std::string what) : path_(path), what_(std::move(what)) {
    RegularFile opened = open_regular_file(path);
    if (opened.error != 0) {
        throw Error("cannot open " + what_ + " " + path.string() + ": " + std::strerror(opened.error));
    }
    if (!opened.file) {
        throw Error(what_ + " " + path.string() + " is " + std::string(kind_of(opened.info.st_mode)) +
                    ", not a regular file");
    }
    size_ = static_cast<std::uint64_t>(opened.info.st_size);
    file_ = std::move(opened.file);
}

Bytes OpenedFile::read(std::uint64_t offset, std::uint64_t size) const {
    // Checked before the buffer is allocated, so a size beyond the file is refused rather than
    // reserved.
    check_range(size_, offset, size, "read of " + what_);
    Bytes bytes(size);
    read_into(offset, bytes);
    return bytes;
}

void OpenedFile::read_into(std::uint64_t offset, std::span<std::uint8_t> out) const {
    check_range(size_, offset, out.size(), "read of " + what_);
    std::size_t done = 0;
    while (done < out.size()) {
        const long got = platform::read_at(file_.get(), out.subspan(done), offset + done);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ended before its recorded size; errno says something only when the
        // result is negative. Short reads just go round again.
        if (got <= 0) {
            throw Error("cannot read " + what_ + " " + path_.string() + " at " + hex(offset + done) + ": " +
                        (got < 0 ? std::strerror(errno) : "unexpected end of file"));
        }
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace pebble
