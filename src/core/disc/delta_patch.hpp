#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/partial_file.hpp"

namespace pebble {

// Build-code mode: the new image is "output.iso" and its patch is made against "melee.iso",
// both in the working folder.
inline constexpr std::string_view kBuildOutput = "output.iso";
inline constexpr std::string_view kCleanImage = "melee.iso";

// Refuses (Error) a build code that is empty, longer than 64 characters or holds anything but
// letters, digits, '_' and '-': it becomes part of a path.
void check_build_code(std::string_view build_code);

// The delta tool: xdelta3 found in an absolute folder of the PATH, never in the working folder
// (a seed folder from someone else could carry a program of that name); nothing when there is none.
std::optional<std::filesystem::path> delta_tool();
// The tool's arguments for a patch from the clean image to `image`, written to `patch`.
std::vector<std::string> delta_arguments(const std::filesystem::path& image, const std::filesystem::path& patch);
// "seeds/<code>.xdelta" in `folder` (the working folder when empty).
std::filesystem::path patch_path(std::string_view build_code, const std::filesystem::path& folder = {});

// Checks what the patch will need before the run writes anything.
void check_delta_ready(std::string_view build_code);

// Makes the patch "seeds/<code>.xdelta" in `folder` from the clean image to `image` (the finished image, not
// yet in place; the tool records only its file name, "output.iso"). The patch is returned as a
// partial file: an old patch of that name stays until it is committed. A failed or missing tool
// is an Error and leaves no patch file behind. The patch's folder must exist. `poll` is called
// while the tool runs, with how much of the image it has read (0 to 1, 0 when the system does not
// say), and may throw to stop the run: the tool is then asked to end (SIGTERM), killed if it has
// not within a second, and waited for first.
PartialFile make_xdelta(std::string_view build_code, const std::filesystem::path& image,
                        const std::filesystem::path& folder = {}, const std::function<void(double read)>& poll = {});

}  // namespace pebble
