#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace pebble {

// The lock file beside an output: "<output>.lock".
std::filesystem::path lock_path(const std::filesystem::path& output);

// An exclusive hold on one output path among runs (processes or threads) for as long as the
// object lives: the lock file beside the output, flocked, and removed when released. A run that
// finds it held refuses (Error naming the output) unless `waiting` is given; then `waiting` is
// called once and the run waits, calling `poll` (which may throw to stop waiting) every 50 ms.
class OutputLock {
public:
    OutputLock(const std::filesystem::path& output, const std::function<void()>& waiting,
               const std::function<void()>& poll);
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace pebble
