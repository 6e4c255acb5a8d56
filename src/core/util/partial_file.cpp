#include "util/partial_file.hpp"

#include <system_error>

#include "util/error.hpp"
#include "util/file_io.hpp"

namespace pebble {

PartialFile::PartialFile(std::filesystem::path path, std::span<const std::uint8_t> bytes)
    : path_(std::move(path)), partial_(path_.string() + ".partial") {
    std::error_code ignored;
    // Never write through a link someone left under the partial name.
    if (std::filesystem::is_symlink(partial_, ignored)) std::filesystem::remove(partial_, ignored);
    write_whole_file(partial_, bytes);
}

PartialFile::PartialFile(PartialFile&& other) noexcept
    : path_(std::move(other.path_)), partial_(std::move(other.partial_)), pending_(other.pending_) {
    other.pending_ = false;
}

PartialFile::~PartialFile() {
    std::error_code ignored;
    if (pending_) std::filesystem::remove(partial_, ignored);
}

void PartialFile::commit() {
    std::error_code error;
    std::filesystem::rename(partial_, path_, error);
    if (error) throw Error("cannot write " + path_.string() + ": " + error.message());
    pending_ = false;
}

}  // namespace pebble
