#include "disc/delta_patch.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/child_process.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

constexpr std::string_view kSystemTool = "xdelta3";
constexpr std::size_t kMaxBuildCodeLength = 64;
constexpr auto kPollInterval = std::chrono::milliseconds(20);

bool is_code_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Waits for the tool, polling between short sleeps so that a stop is seen at once; a stop ends
// the tool before it is passed on.
void wait_for_tool(platform::ChildProcess& tool, const std::function<void()>& poll) {
    while (!tool.has_ended()) {
        try {
            if (poll) poll();
        } catch (...) {
            tool.end();
            throw;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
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
        // Without a colon left, `colon` is npos and substr takes the whole remainder, so the last
        // entry is tested before the search gives up.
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
    // kCleanImage is a bare file name, so the tool has to start in this process's working folder;
    // `image` and `patch` are its input and output.
    return {"-S", "-e", "-B 1430679552", "-s", std::string(kCleanImage), image.string(), patch.string()};
}

void check_delta_ready(std::string_view build_code) {
    check_build_code(build_code);
    if (!platform::starts_programs()) {
        throw Error(
            "build-code mode makes its patch with the delta tool xdelta3, which this edition cannot start; "
            "use the command line or the window for a build code");
    }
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
    int refused = 0;
    std::optional<platform::ChildProcess> child = platform::ChildProcess::start(tool, std::move(arguments), refused);
    if (!child) throw Error("cannot start the delta tool " + tool + ": " + std::strerror(refused));
    // The tool reads the new image once from start to end, and that is its progress: the patch
    // it writes is a small and unforeseeable part of the image's size.
    std::error_code unknown;
    const std::uint64_t image_size = std::filesystem::file_size(image, unknown);
    const std::filesystem::path read = std::filesystem::absolute(image, unknown).lexically_normal();
    wait_for_tool(*child, [&] {
        const std::optional<std::uint64_t> position = child->read_position(read);
        if (poll) poll(position && image_size > 0 ? std::min(1.0, double(*position) / double(image_size)) : 0.0);
    });
    const std::optional<int> exit_code = child->exit_code();
    if (exit_code != 0) {
        throw Error("the delta tool " + std::string(kSystemTool) + " failed to make " + path.string() +
                    (exit_code ? " (exit status " + std::to_string(*exit_code) + ")" : ""));
    }
    return patch;
}

}  // namespace pebble
