#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pebble {

// The window's options, a file every copy of the program ships.
inline const std::filesystem::path kOptionsFile = "Data/options.json";
// The file that marks the program's own folder: every other file it reads stands beside it.
inline const std::filesystem::path kProgramMarker = kOptionsFile;
// The per-user folder's name under the system's data folder.
inline constexpr const char* kProgramName = "Pebblestorm";

// The first of `candidates` that holds Data/options.json. None holding it is an Error naming
// every folder tried and what to put in one of them.
std::filesystem::path find_program_folder(const std::vector<std::filesystem::path>& candidates);

// Makes the program's folder the working directory, as every front end started from elsewhere
// (a shortcut, another folder) finds it: the working directory when it holds the marker, else the
// executable's folder, else the per-user folder. The `user_paths` typed by the user are made
// absolute first, so they keep meaning what they meant where the user stood (empty ones stay
// empty). Gives the folder as the user reaches it, for the paths of its files that are printed:
// empty when they stand in it. None holding the marker is find_program_folder's Error.
std::filesystem::path enter_program_folder(const std::vector<std::string*>& user_paths);

// The folder the running executable is in (symbolic links followed), or empty when the system
// does not say.
std::filesystem::path executable_folder();

// The per-user data folder: $XDG_DATA_HOME, else ~/.local/share, then "Pebblestorm" (where the
// window's toolkit looks too); empty when neither variable says where.
std::filesystem::path user_data_folder();

}  // namespace pebble
