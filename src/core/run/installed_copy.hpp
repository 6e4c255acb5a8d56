#pragma once

#include <filesystem>
#include <optional>

namespace pebble {

// An installed copy keeps the files that come with it in PREFIX/share/pebblestorm, beside its
// programs in PREFIX/bin, where the player may not write; a portable copy keeps everything in
// its own folder and needs none of this.
inline const std::filesystem::path kShippedFolderFromPrograms = "../share/pebblestorm";

// When the programs in `program_folder` are an installed copy, makes `user` (the per-user
// folder) their program folder: the files a player changes (the options, the custom catalogue)
// are copied there once, and every other shipped file is a symbolic link to the installed one,
// renewed at each start, so an upgraded package's catalogues reach the player and a tree moved
// elsewhere keeps working. A file the player put in a link's place is never replaced.
// Returns `user` when this start made it (the first start), so a front end can say where the
// player's files go; nothing for a portable copy or an empty `user`. A failure is an Error
// naming the folder.
std::optional<std::filesystem::path> prepare_installed_copy(const std::filesystem::path& program_folder,
                                                            const std::filesystem::path& user);

}  // namespace pebble
