#pragma once

#include <filesystem>

#include "disc/opened_file.hpp"

namespace pebble {

// The player's clean image, opened read-only for the whole run. Nothing ever writes to it:
// the output is assembled from its bytes and the run's changes.
class SourceImage : public OpenedFile {
public:
    explicit SourceImage(const std::filesystem::path& path) : OpenedFile(path, "the source image") {}
};

}  // namespace pebble
