#include "disc/write_pipeline.hpp"

#include <algorithm>
#include <new>

#include "util/partial_file.hpp"

namespace pebble {
namespace {

// Whole pages on both ends: a write of a full buffer then covers whole pages of the file's cache.
constexpr std::size_t kAlignment = 4096;

}  // namespace

WritePipeline::WritePipeline(PartialFile& out) : out_(out) {
    for (std::size_t i = 0; i < kBufferCount; ++i) {
        Buffer buffer(static_cast<std::uint8_t*>(std::aligned_alloc(kAlignment, kBufferSize)));
        if (!buffer) throw std::bad_alloc();
        free_.push_back(buffer.get());
        buffers_.push_back(std::move(buffer));
    }
    // Made before the writer starts, which then only writes to it.
    out_.descriptor();
    writer_ = std::thread([this] { write_all(); });
}

WritePipeline::~WritePipeline() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void WritePipeline::rethrow_failure() const {
    if (failure_) std::rethrow_exception(failure_);
}

std::span<std::uint8_t> WritePipeline::take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !free_.empty() || failure_; });
    rethrow_failure();
    taken_ = free_.back();
    free_.pop_back();
    return {taken_, kBufferSize};
}

void WritePipeline::send(std::size_t used) {
    {
        const std::lock_guard lock(mutex_);
        filled_.push_back({taken_, used});
    }
    taken_ = nullptr;
    changed_.notify_all();
}

void WritePipeline::drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return (filled_.empty() && !writing_) || failure_; });
    rethrow_failure();
}

void WritePipeline::write_all() {
    std::unique_lock lock(mutex_);
    // The object's end leaves what is still queued: the file is given up.
    while (true) {
        changed_.wait(lock, [&] { return !filled_.empty() || stopping_; });
        if (stopping_) return;
        const Filled next = filled_.front();
        filled_.pop_front();
        writing_ = true;
        lock.unlock();
        std::exception_ptr failed;
        try {
            for (std::size_t done = 0; done < next.used; done += kWriteSize) {
                out_.write(std::span(next.data + done, std::min(kWriteSize, next.used - done)));
            }
        } catch (...) {
            failed = std::current_exception();
        }
        lock.lock();
        writing_ = false;
        free_.push_back(next.data);
        failure_ = failed;
        changed_.notify_all();
        if (failed) return;
    }
}

}  // namespace pebble
