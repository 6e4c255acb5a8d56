#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "disc/copy_method.hpp"
#include "disc/image_layout.hpp"
#include "util/partial_file.hpp"

namespace pebble {

class SourceImage;
class SourceFingerprint;

// The file a run writes its image into: a partial file beside the output, created when the run
// opens its image and renamed over the output only by `commit`. Until then an earlier output
// stays as it was; a run that fails removes the partial file (destructor).
class OutputFile {
public:
    // `folder` is where the partial file goes (the run's one folder for all it writes beside the
    // output); none: a folder of its own.
    explicit OutputFile(const std::filesystem::path& output, CopyMethod method = CopyMethod::clone,
                        std::shared_ptr<PartialFolder> folder = nullptr);

    const std::filesystem::path& path() const { return file_.path(); }
    // The finished image before `commit`, under the output's own file name.
    const std::filesystem::path& partial() const { return file_.partial(); }

    // Called with the bytes written so far and the image's length each time another
    // OutputStream::kReportEvery bytes are written, and once at the end; it may throw to stop the
    // write (the partial file goes with the object), so a stop is seen within one such part.
    using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;

    // Reserves the image's whole length, so that a disc without room refuses before anything else
    // of the run is written beside it; `write` does it where it was not done.
    void reserve(std::uint64_t length);
    // Streams the finished image into the partial file and closes it; `fingerprint`, if given,
    // takes the source's bytes as they pass.
    void write(const ImageLayout& layout, const SourceImage& source, const Progress& progress = {},
               SourceFingerprint* fingerprint = nullptr);
    // Renames the written image over the output.
    void commit() { file_.commit(); }

private:
    PartialFile file_;
    CopyMethod method_;
    std::uint64_t reserved_ = 0;  // the length reserved, if any
};

}  // namespace pebble
