/*
 * Starts a program as a child process with both output streams on one pipe, so that a test can
 * read up to a given text, act at that moment and then collect the exit status. All output passes
 * through read_some into seen_, which the waiting methods search from its start, so text read
 * earlier is found again without reading. signal() has to come before finish(), which gives up the
 * process id.
 */
#include "run/running_cli.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "support/program_paths.hpp"

namespace pebble::test {

RunningCli::RunningCli(const SampleRun& sample, const std::vector<std::string>& arguments, const std::string& path)
    : RunningCli(kCliPath, sample.folder(), arguments, path) {}

RunningCli::RunningCli(const std::string& program, const std::filesystem::path& folder,
                       const std::vector<std::string>& arguments, const std::string& path) {
    int pipe_ends[2];
    // Close-on-exec keeps the pipe's own descriptors out of started programs; the copies dup2
    // makes lack the flag and stay open in the child.
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    std::vector<std::string> command{program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of command, which must not change until execv.
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        // The child leaves through _exit, so it neither runs the test process's exit handlers nor
        // flushes its copied buffers. Status 126 means the setup failed, 127 that the program
        // could not be started.
        if (::chdir(folder.c_str()) != 0 || ::dup2(pipe_ends[1], STDOUT_FILENO) < 0 ||
            ::dup2(pipe_ends[1], STDERR_FILENO) < 0 || (!path.empty() && ::setenv("PATH", path.c_str(), 1) != 0)) {
            ::_exit(126);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe_ends[1]);
    out_ = pipe_ends[0];
}

RunningCli::~RunningCli() {
    if (out_ >= 0) ::close(out_);
    if (pid_ > 0) {
        int status = 0;
        // Zero means the child still runs; it is then killed and waited for, so no zombie remains.
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
    }
}

bool RunningCli::wait_for(std::string_view text) {
    while (seen_.find(text) == std::string::npos) {
        if (!read_some()) return false;
    }
    return true;
}

bool RunningCli::hold_at(std::string_view text) {
    constexpr int kPage = 4096;
    while (::fcntl(out_, F_SETPIPE_SZ, kPage) < 0) {
        // More than a page already waits: take it first.
        if (errno != EBUSY) throw std::runtime_error("cannot shrink the pipe");
        // When the output ends here, the text may have come with the part just drained, so seen_
        // is searched once more.
        if (!read_some()) return seen_.find(text) != std::string::npos;
    }
    // Small reads, so little past `text` is taken from the pipe before the reading stops.
    constexpr std::size_t kSmallRead = 64;
    // The read that completes the text holds at least one byte of it, so that read takes at most
    // 63 bytes beyond.
    while (seen_.find(text) == std::string::npos) {
        if (!read_some(kSmallRead)) return false;
    }
    return true;
}

void RunningCli::signal(int number) const { ::kill(pid_, number); }

int RunningCli::finish() {
    // Draining comes first, since a child blocked on a full pipe would never exit.
    while (read_some()) {
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Keeps the destructor from waiting for or killing a process id that is already released.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool RunningCli::read_some(std::size_t most) {
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(out_, buffer, std::min(most, sizeof buffer))) < 0 && errno == EINTR) {
    }
    // Zero is the end of the output; other read errors are treated the same way.
    if (got <= 0) return false;
    seen_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

}  // namespace pebble::test
