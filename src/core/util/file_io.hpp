#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string_view>
#include <utility>

#include "util/bytes.hpp"

namespace pebble {

// A descriptor closed with the object.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A file opened for reading by `open_regular_file`: open only when it is a regular file.
struct RegularFile {
    FileHandle file;
    struct stat info {};  // of what is there (the opened file once it is open)
    int error = 0;        // errno when nothing could be looked at or opened
};

// The one way a file that is not the source image is opened for reading: its kind is looked at
// first (opening a device may act on it), it is opened without blocking (a FIFO would block the
// open until a writer came), and what was opened is looked at again (it may have been swapped),
// so only a regular file is ever read. A final symbolic link is followed unless `follow_links`
// is false. `folder` is a descriptor the path is relative to.
RegularFile open_regular_file(const std::filesystem::path& path, int folder = AT_FDCWD, bool follow_links = true);

// Whole-file access for the small files beside the program. Failures name the path and the reason.
// Only a regular file is read: a folder, a FIFO or a device is refused by its status before it is
// opened (a FIFO would block the open, a device could be endless). A file larger than `max_size`
// is refused by its size before a byte is read.
Bytes read_whole_file(const std::filesystem::path& path,
                      std::uint64_t max_size = std::numeric_limits<std::uint64_t>::max());
void write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// What a file of this mode is, for messages: "a folder", "a FIFO", "a device", "a socket",
// "a symbolic link" or "a regular file".
std::string_view kind_of(mode_t mode);

}  // namespace pebble
