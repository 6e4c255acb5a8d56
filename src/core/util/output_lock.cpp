#include "util/output_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/file_calls.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"
#include "util/output_set.hpp"

namespace pebble {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
// What our lock files hold, and nothing else does by chance.
constexpr std::string_view kLockMark = "pebblestorm output lock\n";
// A lock file is empty only between its creation and its mark: looked at this many times, a
// poll apart, an empty file nobody holds is no lock of ours.
constexpr int kEmptyLooks = 4;

// Closes the descriptor on every way out unless it was kept.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int keep() { return std::exchange(fd, -1); }
};

// What an open lock file holds: its mark, nothing yet, or something that is not ours.
enum class LockContent { mark, empty, foreign };

LockContent content_of(int fd) {
    char text[kLockMark.size() + 1];
    ssize_t got = 0;
    do {
        got = ::pread(fd, text, sizeof text, 0);
    } while (got < 0 && errno == EINTR);
    if (got == 0) return LockContent::empty;
    return std::string_view(text, got > 0 ? static_cast<std::size_t>(got) : 0) == kLockMark ? LockContent::mark
                                                                                            : LockContent::foreign;
}

// Whether `fd` is still the file at `path`: a holder removes its file as it lets go, and a lock
// on a removed file is no lock, as the next run makes a new one.
bool still_named(int fd, const std::filesystem::path& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && platform::same_file(held, named);
}

[[noreturn]] void refuse(const std::filesystem::path& output, const std::string& reason) {
    throw Error(RefusalKind::output_busy, {SubjectKind::path, output.string()},
                "cannot write the output image " + output.string() + ": " + reason);
}

[[noreturn]] void refuse_foreign(const std::filesystem::path& output, const std::filesystem::path& lock,
                                 const std::string& what) {
    refuse(output, lock.string() + ", where its lock goes, is " + what +
                       " and not a lock of this program; it is left as it is (move it away or choose another output)");
}

}  // namespace

std::filesystem::path lock_path(const std::filesystem::path& output) { return companion_path(output, ".lock"); }

OutputLock::OutputLock(const std::filesystem::path& output, const std::function<void()>& waiting,
                       const std::function<void()>& poll)
    : path_(lock_path(output)) {
    const auto fail = [&](const std::string& reason) { refuse(output, reason); };
    const auto not_ours = [&](const std::string& what) { refuse_foreign(output, path_, what); };
    bool told = false;
    int empty_looks = 0;
    const auto wait_a_little = [&](bool held) {
        if (held) {
            if (!waiting) fail("another run is writing it");
            if (!told) waiting();
            told = true;
        }
        if (poll) poll();
        std::this_thread::sleep_for(kPollInterval);
    };
    while (true) {
        Descriptor created{::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
        if (created.fd >= 0) {
            // Only a run that looks at the new file can hold it, and only for a moment.
            int locked = 0;
            do {
                locked = ::flock(created.fd, LOCK_EX);
            } while (locked != 0 && errno == EINTR);
            const bool marked = locked == 0 && ::write(created.fd, kLockMark.data(), kLockMark.size()) ==
                                                   static_cast<ssize_t>(kLockMark.size());
            if (!marked) {
                const int reason = errno;
                ::unlink(path_.c_str());
                fail("cannot write its lock file " + path_.string() + ": " + std::strerror(reason));
            }
            fd_ = created.keep();
            return;
        }
        if (errno != EEXIST) fail("cannot create its lock file beside it: " + std::string(std::strerror(errno)));

        Descriptor existing{::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
        if (existing.fd < 0) {
            if (errno == ENOENT) continue;  // released meanwhile
            if (errno == ELOOP) not_ours("a symbolic link");
            fail("cannot read the file at its lock's place " + path_.string() + ": " + std::strerror(errno));
        }
        struct stat info {};
        if (::fstat(existing.fd, &info) != 0) fail("cannot read " + path_.string() + ": " + std::strerror(errno));
        if (!S_ISREG(info.st_mode)) not_ours(std::string(kind_of(info.st_mode)));
        const LockContent content = content_of(existing.fd);
        if (content == LockContent::foreign) not_ours("a file of other content");
        if (::flock(existing.fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) fail("cannot lock its lock file: " + std::string(std::strerror(errno)));
            wait_a_little(true);
            continue;
        }
        // Ours to look at now: nobody else holds it.
        switch (content_of(existing.fd)) {
            case LockContent::foreign: refuse_foreign(output, path_, "a file of other content");
            case LockContent::empty:
                if (++empty_looks >= kEmptyLooks) not_ours("an empty file");
                ::flock(existing.fd, LOCK_UN);
                wait_a_little(false);
                continue;
            case LockContent::mark:
                // Left by a run that was killed, or let go just now: a lock still at its name
                // is taken over.
                if (!still_named(existing.fd, path_)) continue;
                fd_ = existing.keep();
                return;
        }
    }
}

OutputLock::~OutputLock() {
    // Removed while still held, so nobody locks the file that is going.
    ::unlink(path_.c_str());
    ::close(fd_);
}

}  // namespace pebble
