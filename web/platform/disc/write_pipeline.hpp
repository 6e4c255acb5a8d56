#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pebble {

class PartialFile;

// The web build's form of the output's writer: a page runs the core on one thread, so a buffer
// goes to the file the moment it is sent, and the one buffer is reused. Same calls as the
// threaded writer of the system build.
class WritePipeline {
public:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

    explicit WritePipeline(PartialFile& out);
    WritePipeline(const WritePipeline&) = delete;
    WritePipeline& operator=(const WritePipeline&) = delete;

    std::span<std::uint8_t> take();
    void send(std::size_t used);
    void drain() {}

private:
    PartialFile& out_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace pebble
