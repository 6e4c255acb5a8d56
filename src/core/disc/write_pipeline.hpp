#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace pebble {

class PartialFile;

// A writer thread behind the thread that fills the output: a few reused, page-aligned buffers go
// round between them, so reading the next part of the image overlaps with writing the last one
// (measured on the full-size image with the standard flags: over a quarter off the run). Buffers
// reach the file in the order they were sent. A failed write is thrown on the filling thread at
// its next `take` or `drain`; the object's end stops the writer at once, within the write it is in.
class WritePipeline {
public:
    // Large enough that each write costs next to nothing per byte, small enough that a buffer
    // stays in a core's cache between its read and its write (chosen by the bench: 1 MiB beat
    // 256 KiB, 512 KiB, 2 MiB and 4 MiB).
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
    static constexpr std::size_t kBufferCount = 4;
    // Each buffer is written in parts of this size: the kernel sizes the page-cache folios it
    // allocates by each write's length, and on a virtual machine that hands free memory back to
    // its host, large folios are slow to get afresh (full-size image, memory warm, medians of 11
    // runs: 1 MiB writes 1.21 s, 256 KiB 0.54 s with stragglers to 1.8 s, 128 KiB 0.37 s and
    // steady, against 0.39 s for cp, whose in-kernel copy writes 64 KiB at a time).
    static constexpr std::size_t kWriteSize = std::size_t{128} << 10;

    explicit WritePipeline(PartialFile& out);
    WritePipeline(const WritePipeline&) = delete;
    WritePipeline& operator=(const WritePipeline&) = delete;
    ~WritePipeline();

    // A free buffer of kBufferSize bytes to fill, waiting for the writer to give one back.
    std::span<std::uint8_t> take();
    // Sends the first `used` bytes of the buffer last taken to the file.
    void send(std::size_t used);
    // Waits until everything sent is in the file.
    void drain();

private:
    struct Free {
        void operator()(std::uint8_t* data) const { std::free(data); }
    };
    using Buffer = std::unique_ptr<std::uint8_t[], Free>;
    struct Filled {
        std::uint8_t* data;
        std::size_t used;
    };

    void write_all();
    // Rethrows what the writer failed with, if it did; called with the lock held.
    void rethrow_failure() const;

    PartialFile& out_;
    std::vector<Buffer> buffers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::uint8_t*> free_;  // guarded by mutex_
    std::deque<Filled> filled_;        // guarded by mutex_
    bool writing_ = false;             // guarded by mutex_: the writer holds a buffer
    std::exception_ptr failure_;       // guarded by mutex_
    bool stopping_ = false;            // guarded by mutex_: the object is ending
    std::uint8_t* taken_ = nullptr;    // the filling thread's buffer
    // Last: started once everything it uses stands.
    std::thread writer_;
};

}  // namespace pebble
