/*
 * Runs a program in a given folder and returns its exit status with all it wrote to standard
 * output and standard error. The child inherits one temporary file per stream across the fork, and
 * the parent reads them back only after the wait. A separate helper loads a whole file as a
 * string.
 */
#include "run/program.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace pebble::test {
namespace {

using CaptureFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// An unnamed temporary file: the child writes into it, so no pipe can fill up and stall it.
CaptureFile capture_file() {
    CaptureFile file(std::tmpfile(), &std::fclose);
    if (!file) throw std::runtime_error("cannot create a temporary file for a program's output");
    return file;
}

std::string captured(std::FILE* file) {
    // The child's writes moved the file offset it shares with this stream, so reading must restart
    // from the beginning.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    return text;
}

}  // namespace

ProgramResult run_program(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    CaptureFile out = capture_file();
    CaptureFile err = capture_file();
    // These pointers borrow from the arguments, which must not be empty; execvp needs the closing
    // null.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start " + arguments.front());
    if (child == 0) {
        // Changing folder first makes a relative program path such as ./tool resolve there. _exit
        // keeps the child from flushing stdio buffers copied from the parent.
        if (::chdir(folder.c_str()) != 0 || ::dup2(::fileno(out.get()), STDOUT_FILENO) < 0 ||
            ::dup2(::fileno(err.get()), STDERR_FILENO) < 0) {
            ::_exit(126);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit 3 gives 3; death by a signal gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, captured(out.get()), captured(err.get())};
}

std::string read_bytes(const std::filesystem::path& path) {
    // One bulk read: tests read whole disc images, and a byte-wise copy is slow under the sanitizers.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    // A file that cannot be opened reads the same as an empty one.
    if (size < 0) return "";
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

}  // namespace pebble::test
