#include "disc/delta_patch.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

#include "util/error.hpp"

extern char** environ;

namespace pebble {
namespace {

constexpr std::string_view kSystemTool = "xdelta3";
constexpr std::size_t kMaxBuildCodeLength = 64;
constexpr auto kPollInterval = std::chrono::milliseconds(20);

bool is_code_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// How far a running tool has read a file, from the system's view of its open files; nothing
// when the system does not say (no /proc, the file not open yet).
class ReadPosition {
public:
    ReadPosition(pid_t tool, std::filesystem::path file) : tool_(tool), file_(std::move(file)) {}

    std::optional<std::uint64_t> get() {
        if (!descriptor_) descriptor_ = find_descriptor();
        if (!descriptor_) return std::nullopt;
        std::ifstream info(process_folder() / "fdinfo" / *descriptor_);
        std::string key;
        std::uint64_t value = 0;
        while (info >> key >> value) {
            if (key == "pos:") return value;
        }
        return std::nullopt;
    }

private:
    std::filesystem::path process_folder() const { return std::filesystem::path("/proc") / std::to_string(tool_); }

    std::optional<std::string> find_descriptor() const {
        std::error_code unknown;
        for (const auto& entry : std::filesystem::directory_iterator(process_folder() / "fd", unknown)) {
            std::error_code gone;
            if (std::filesystem::read_symlink(entry.path(), gone) == file_) return entry.path().filename().string();
        }
        return std::nullopt;
    }

    pid_t tool_;
    std::filesystem::path file_;
    std::optional<std::string> descriptor_;
};

// How long a tool asked to end (SIGTERM) may take before it is killed.
constexpr auto kEndGrace = std::chrono::seconds(1);

// Whether the tool has ended, its status stored; reaps it.
bool has_ended(pid_t child, int& status) {
    pid_t ended = 0;
    do {
        ended = ::waitpid(child, &status, WNOHANG);
    } while (ended < 0 && errno == EINTR);
    return ended == child || ended < 0;
}

// Ends the tool when the run stops: asked first, then killed once its grace is over, so a tool
// that ignores the request cannot hold the run.
void end_tool(pid_t child) {
    int status = 0;
    ::kill(child, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kEndGrace;
    while (!has_ended(child, status)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Waits for the tool, polling between short sleeps so that a stop is seen at once; a stop ends
// the tool before it is passed on.
int wait_for_tool(pid_t child, const std::function<void()>& poll) {
    int status = 0;
    while (!has_ended(child, status)) {
        try {
            if (poll) poll();
        } catch (...) {
            end_tool(child);
            throw;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return status;
}

}  // namespace

void check_build_code(std::string_view build_code) {
    if (build_code.empty() || build_code.size() > kMaxBuildCodeLength ||
        !std::all_of(build_code.begin(), build_code.end(), is_code_character)) {
        throw Error("the build code \"" + std::string(build_code) +
                    "\" may only hold 1 to 64 letters, digits, '_' or '-'");
    }
}

std::optional<std::filesystem::path> delta_tool() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::filesystem::path folder(std::string(rest.substr(0, colon)));
        // An empty or relative entry names the working folder or one below it.
        if (folder.is_absolute() && ::access((folder / kSystemTool).c_str(), X_OK) == 0) return folder / kSystemTool;
        if (colon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

std::filesystem::path patch_path(std::string_view build_code, const std::filesystem::path& folder) {
    return folder / "seeds" / (std::string(build_code) + ".xdelta");
}

std::vector<std::string> delta_arguments(const std::filesystem::path& image, const std::filesystem::path& patch) {
    return {"-S", "-e", "-B 1430679552", "-s", std::string(kCleanImage), image.string(), patch.string()};
}

void check_delta_ready(std::string_view build_code) {
    check_build_code(build_code);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(kCleanImage, ignored)) {
        throw Error("build-code mode needs the clean image " + std::string(kCleanImage) +
                    " in the working folder, to make the patch against");
    }
    if (!delta_tool()) throw Error("build-code mode needs the delta tool xdelta3 on the PATH");
}

PartialFile make_xdelta(std::string_view build_code, const std::filesystem::path& image,
                        const std::filesystem::path& folder, const std::function<void(double read)>& poll) {
    const std::filesystem::path path = patch_path(build_code, folder);
    // The tool refuses to overwrite, and its overwrite switch can destroy its own source: it
    // writes a new file in the partial file's fresh folder instead.
    PartialFile patch(path, "the patch");

    const std::optional<std::filesystem::path> found = delta_tool();
    if (!found) throw Error("build-code mode needs the delta tool xdelta3 on the PATH");
    const std::string tool = found->string();
    std::vector<std::string> arguments = delta_arguments(image, patch.partial());
    arguments.insert(arguments.begin(), tool);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The tool gets the default action for a closed pipe, which this process ignores.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, tool.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (spawned != 0) throw Error("cannot start the delta tool " + tool + ": " + std::strerror(spawned));
    // The tool reads the new image once from start to end, and that is its progress: the patch
    // it writes is a small and unforeseeable part of the image's size.
    std::error_code unknown;
    const std::uint64_t image_size = std::filesystem::file_size(image, unknown);
    ReadPosition read(child, std::filesystem::absolute(image, unknown).lexically_normal());
    const int status = wait_for_tool(child, [&] {
        const std::optional<std::uint64_t> position = read.get();
        if (poll) poll(position && image_size > 0 ? std::min(1.0, double(*position) / double(image_size)) : 0.0);
    });
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw Error("the delta tool " + std::string(kSystemTool) + " failed to make " + path.string() +
                    (WIFEXITED(status) ? " (exit status " + std::to_string(WEXITSTATUS(status)) + ")" : ""));
    }
    return patch;
}

}  // namespace pebble
