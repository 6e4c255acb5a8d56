#pragma once

#include <filesystem>
#include <vector>

namespace pebble {

// The file that marks the program's own folder: every other file it reads stands beside it.
inline const std::filesystem::path kProgramMarker = "Data/options.json";
// The per-user folder's name under the system's data folder.
inline constexpr const char* kProgramName = "Pebblestorm";

// The first of `candidates` that holds Data/options.json. None holding it is an Error naming
// every folder tried and what to put in one of them.
std::filesystem::path find_program_folder(const std::vector<std::filesystem::path>& candidates);

// The folder the running executable is in (symbolic links followed), or empty when the system
// does not say.
std::filesystem::path executable_folder();

// The per-user data folder: $XDG_DATA_HOME, else ~/.local/share, then "Pebblestorm" (where the
// window's toolkit looks too); empty when neither variable says where.
std::filesystem::path user_data_folder();

}  // namespace pebble
