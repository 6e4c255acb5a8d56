#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pebble {

// Build-code mode: the new image is "output.iso" and its patch is made against "melee.iso",
// both in the working folder.
inline constexpr std::string_view kBuildOutput = "output.iso";
inline constexpr std::string_view kCleanImage = "melee.iso";

// Refuses (Error) a build code that is empty, longer than 64 characters or holds anything but
// letters, digits, '_' and '-': it becomes part of a path.
void check_build_code(std::string_view build_code);

// The delta tool: "xdelta.exe" in the working folder when present, else xdelta3 on the PATH.
std::string delta_tool();
std::vector<std::string> delta_arguments(std::string_view build_code);
std::filesystem::path patch_path(std::string_view build_code);

// Checks what the patch will need before the run writes anything.
void check_delta_ready(std::string_view build_code);

// Makes "seeds/<code>.xdelta"; an old patch of that name is replaced. A failed or missing tool is
// an Error and leaves no patch file behind.
void make_xdelta(std::string_view build_code);

}  // namespace pebble
