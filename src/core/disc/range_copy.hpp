#pragma once

#include <cstdint>
#include <functional>

#include "disc/copy_method.hpp"

namespace pebble {

class OpenedFile;
class PartialFile;

// Appends ranges of opened files to an output written front to back, by the cheapest way the file
// system takes: shared blocks, then an in-kernel copy, then reads and writes. A way refused once
// is not tried again for the rest of the output. Long ranges go in parts of a bounded size, each
// reported to `copied` (which may throw to stop the copy), so a stop is seen within a part.
class RangeCopier {
public:
    using Copied = std::function<void(std::uint64_t bytes)>;
    RangeCopier(PartialFile& out, CopyMethod method, Copied copied = {});

    // Appends [offset, offset+length) of `source`; `at` is the output's length so far.
    void copy(const OpenedFile& source, std::uint64_t offset, std::uint64_t length, std::uint64_t at);

private:
    // In the kernel where it can, else through a buffer.
    void copy_unshared(const OpenedFile& source, std::uint64_t offset, std::uint64_t length);
    // Each copies what it can and returns how many bytes it copied.
    std::uint64_t clone(const OpenedFile& source, std::uint64_t offset, std::uint64_t length, std::uint64_t at);
    std::uint64_t kernel_copy(const OpenedFile& source, std::uint64_t offset, std::uint64_t length);
    void plain_copy(const OpenedFile& source, std::uint64_t offset, std::uint64_t length);

    void report(std::uint64_t bytes) const {
        if (copied_) copied_(bytes);
    }

    PartialFile& out_;
    CopyMethod method_;
    Copied copied_;
    std::uint64_t block_size_ = 0;
};

}  // namespace pebble
