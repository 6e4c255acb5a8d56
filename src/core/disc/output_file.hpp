#pragma once

#include <filesystem>

#include "disc/image_layout.hpp"

namespace pebble {

class SourceImage;

// The file a run writes its image into: "<output>.partial" beside the output, created when the
// run opens its image and renamed over the output only by `commit`. Until then an earlier output
// stays as it was; a run that fails removes the partial file (destructor).
class OutputFile {
public:
    // Refuses an output that is the source itself (also through links) or whose folder is
    // missing, before anything is created.
    OutputFile(const std::filesystem::path& output, const SourceImage& source);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::filesystem::path& path() const { return output_; }

    // Streams the finished image into the partial file and renames it over the output.
    void commit(const ImageLayout& layout, const SourceImage& source);

private:
    std::filesystem::path output_;
    std::filesystem::path partial_;
    int fd_ = -1;
};

}  // namespace pebble
