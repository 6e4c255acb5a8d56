#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "disc/copy_method.hpp"
#include "disc/image_sink.hpp"
#include "disc/write_buffer.hpp"

namespace pebble {

class OpenedFile;
class PartialFile;
class SourceFingerprint;

// Writes the output image front to back, each range of a file by the way that is fastest for it
// (measured on the full-size image):
// - blocks shared with the source (clone) where a range keeps its place within a block;
// - an in-kernel copy where it keeps its place within a page: the kernel copies a range that
//   moved off its page alignment several times slower than a read and a write do;
// - otherwise, and for everything short, through a few reused buffers that gather neighbouring
//   pieces into one write each, filled on the calling thread while a writer thread writes the
//   last (see WritePipeline).
// A way refused once is not tried again for the rest of the output. `reached` is called each time
// the output passes a multiple of kReportEvery bytes, so a long copy still shows progress. Pieces
// come front to back: each one's `at` is where the output has got to.
class OutputStream : public ImageSink {
public:
    // Small enough that a stop asked for between reports is seen well within 100 ms even where the
    // file is written slowly (filling runs no further ahead of the writer than its buffers, so up
    // to this much is written after the stop); large enough that reporting costs nothing measurable.
    static constexpr std::uint64_t kReportEvery = std::uint64_t{4} << 20;
    using Reached = std::function<void(std::uint64_t position)>;

    // `fingerprint`, if given, takes the bytes of its source as they pass.
    OutputStream(PartialFile& out, CopyMethod method, Reached reached = {}, SourceFingerprint* fingerprint = nullptr);

    void span(std::uint64_t at, const OpenedFile& file, std::uint64_t offset, std::uint64_t length) override;
    void bytes(std::uint64_t at, const SharedBytes& data, std::uint64_t start, std::uint64_t length) override;
    void zeros(std::uint64_t at, std::uint64_t length) override;
    // Writes out whatever is still gathered.
    void finish() { buffer_.flush(); }

    std::uint64_t position() const { return position_; }

private:
    // Each takes what it can of the range and returns how many bytes that was.
    std::uint64_t clone(const OpenedFile& source, std::uint64_t offset, std::uint64_t length);
    std::uint64_t kernel_copy(const OpenedFile& source, std::uint64_t offset, std::uint64_t length);
    void gather(const OpenedFile& source, std::uint64_t offset, std::uint64_t length);
    void fingerprint_unseen(const OpenedFile& source, std::uint64_t offset, std::uint64_t length);

    // Calls `step(done, part)` for consecutive parts of `length` cut at the reporting marks and
    // counts what each took; stops early when one takes less than its part. Returns the total.
    template <typename Step>
    std::uint64_t in_parts(std::uint64_t length, Step&& step);

    PartialFile& out_;
    CopyMethod method_;
    Reached reached_;
    WriteBuffer buffer_;
    SourceFingerprint* fingerprint_;
    std::uint64_t position_ = 0;
    std::uint64_t block_size_;
    std::uint64_t page_size_;
};

}  // namespace pebble
