#pragma once

#include <cstdint>
#include <filesystem>

#include "util/bytes.hpp"

namespace pebble {

// The player's clean image, opened read-only for the whole run. Nothing ever writes to it:
// the output is assembled from its bytes and the run's changes.
class SourceImage {
public:
    explicit SourceImage(const std::filesystem::path& path);
    ~SourceImage();
    SourceImage(const SourceImage&) = delete;
    SourceImage& operator=(const SourceImage&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::uint64_t size() const { return size_; }
    int descriptor() const { return fd_; }

    // Bytes [offset, offset+size); refuses a range outside the image.
    Bytes read(std::uint64_t offset, std::uint64_t size) const;
    void read_into(std::uint64_t offset, std::span<std::uint8_t> out) const;

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace pebble
