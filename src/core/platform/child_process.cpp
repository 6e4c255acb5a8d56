/*
 * Starts a program with posix_spawn, polls it without blocking, ends it on request and reads its
 * progress from /proc. has_ended and end collect the child through waitpid and leave its wait
 * status in status_, which exit_code then decodes. The browser build has its own start, which
 * reports ENOSYS.
 */
#include "platform/child_process.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

extern char** environ;

namespace pebble::platform {
namespace {

// How long a program asked to end (SIGTERM) may take before it is killed.
constexpr auto kEndGrace = std::chrono::seconds(1);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

}  // namespace

#if defined(__EMSCRIPTEN__)

bool starts_programs() { return false; }

std::optional<ChildProcess> ChildProcess::start(const std::filesystem::path&, std::vector<std::string>, int& error) {
    error = ENOSYS;
    return std::nullopt;
}

#else

bool starts_programs() { return true; }

std::optional<ChildProcess> ChildProcess::start(const std::filesystem::path& program,
                                                std::vector<std::string> arguments, int& error) {
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which must stay alive and unchanged until
    // posix_spawn has returned.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The program gets the default action for a closed pipe, which this process ignores.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno, and takes the path as given,
    // without searching PATH.
    error = ::posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0) return std::nullopt;
    return ChildProcess(child);
}

#endif

bool ChildProcess::has_ended() {
    pid_t ended = 0;
    do {
        ended = ::waitpid(id_, &status_, WNOHANG);
    } while (ended < 0 && errno == EINTR);
    // waitpid gives 0 while the child runs. A failure such as ECHILD counts as ended, so that a
    // caller's loop cannot wait forever.
    return ended == id_ || ended < 0;
}

void ChildProcess::end() {
    ::kill(id_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kEndGrace;
    while (!has_ended()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(id_, SIGKILL);
            // SIGKILL cannot be caught, so a blocking wait is fine here; it also reaps the child,
            // leaving no zombie.
            while (::waitpid(id_, &status_, 0) < 0 && errno == EINTR) {
            }
            return;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Meaningful only after the child was reaped: until then status_ is 0, which decodes as an exit
// with code 0.
std::optional<int> ChildProcess::exit_code() const {
    if (!WIFEXITED(status_)) return std::nullopt;
    return WEXITSTATUS(status_);
}

std::optional<std::uint64_t> ChildProcess::read_position(const std::filesystem::path& file) {
    const std::filesystem::path folder = std::filesystem::path("/proc") / std::to_string(id_);
    // The descriptor is searched for once and then kept, so later calls must ask about the same
    // file.
    if (!descriptor_) {
        std::error_code unknown;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "fd", unknown)) {
            std::error_code gone;
            if (std::filesystem::read_symlink(entry.path(), gone) != file) continue;
            descriptor_ = entry.path().filename().string();
            break;
        }
    }
    if (!descriptor_) return std::nullopt;
    std::ifstream info(folder / "fdinfo" / *descriptor_);
    std::string key;
    std::uint64_t value = 0;
    // The system writes lines of a key and a number, so "pos: 4096" gives 4096.
    while (info >> key >> value) {
        if (key == "pos:") return value;
    }
    return std::nullopt;
}

}  // namespace pebble::platform
