#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "util/bytes.hpp"
#include "util/file_io.hpp"

namespace pebble {

// A regular file opened read-only for as long as something holds it: the source image, or a file
// beside the program that replaces a disc file whole. The output streams straight from it, so a
// large file never sits in memory, and its bytes stay the ones that were opened even if its path
// is removed meanwhile. Messages name it as "<what> <path>".
class OpenedFile {
public:
    OpenedFile(const std::filesystem::path& path, std::string what);
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::uint64_t size() const { return size_; }
    int descriptor() const { return file_.get(); }

    // Bytes [offset, offset+size); refuses a range outside the file, and a file that got shorter.
    Bytes read(std::uint64_t offset, std::uint64_t size) const;
    void read_into(std::uint64_t offset, std::span<std::uint8_t> out) const;

private:
    std::filesystem::path path_;
    std::string what_;
    FileHandle file_;
    std::uint64_t size_ = 0;
};

}  // namespace pebble
