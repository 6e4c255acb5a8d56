#pragma once

#include <filesystem>
#include <span>

#include "util/bytes.hpp"

namespace pebble {

// A small file written whole beside its final place ("<path>.partial") and renamed over it only
// by `commit`, so a run that fails later leaves an earlier file of that name untouched. An
// uncommitted partial file is removed with the object.
class PartialFile {
public:
    PartialFile(std::filesystem::path path, std::span<const std::uint8_t> bytes);
    ~PartialFile();
    PartialFile(PartialFile&& other) noexcept;
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    PartialFile& operator=(PartialFile&&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void commit();

private:
    std::filesystem::path path_;
    std::filesystem::path partial_;
    bool pending_ = true;
};

}  // namespace pebble
