#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace pebble {

// The lock file of an output's whole set (image, log, page): "<output>.lock", or the ".iso"
// replaced, so that two names sharing a log share the lock too.
std::filesystem::path lock_path(const std::filesystem::path& output);

// An exclusive hold on one output set among runs (processes or threads) for as long as the
// object lives: the lock file beside the output, created new (never opened over what is there),
// holding this program's mark, flocked, and removed when released. A file at the lock's name
// without the mark (a player's "flake.lock") is never taken, changed or removed: the run refuses,
// naming it. A marked lock nobody holds was left by a killed run and is taken over. A run that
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
