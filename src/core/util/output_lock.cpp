#include "util/output_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "util/error.hpp"

namespace pebble {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::filesystem::path lock_path(const std::filesystem::path& output) { return output.string() + ".lock"; }

OutputLock::OutputLock(const std::filesystem::path& output, const std::function<void()>& waiting,
                       const std::function<void()>& poll)
    : path_(lock_path(output)) {
    const auto fail = [&](const std::string& reason) {
        throw Error("cannot write the output image " + output.string() + ": " + reason);
    };
    bool told = false;
    while (true) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) fail("cannot create its lock file beside it: " + std::string(std::strerror(errno)));
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before us removes the file as it lets go: a lock on a removed file is
            // no lock, as the next run makes a new file.
            struct stat held {
            }, named{};
            if (::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && same_file(held, named)) {
                fd_ = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        const int reason = errno;
        ::close(fd);
        if (reason != EWOULDBLOCK) fail("cannot lock its lock file: " + std::string(std::strerror(reason)));
        if (!waiting) fail("another run is writing it");
        if (!told) waiting();
        told = true;
        if (poll) poll();
        std::this_thread::sleep_for(kPollInterval);
    }
}

OutputLock::~OutputLock() {
    // Removed while still held, so nobody locks the file that is going.
    ::unlink(path_.c_str());
    ::close(fd_);
}

}  // namespace pebble
