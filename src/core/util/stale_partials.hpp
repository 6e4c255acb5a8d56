#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace pebble {

// A partial file's folder is named "<file name>.XXXXXX.partial", each X one of these letters.
inline constexpr std::string_view kPartialFolderLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::size_t kPartialFolderUniqueLength = 6;
inline constexpr std::string_view kPartialFolderSuffix = ".partial";
// The file in each partial folder that says which process on which boot made it.
inline constexpr std::string_view kPartialMarkerName = ".pebblestorm-run";

// A partial file's folder stays locked (flock) by the run that made it for as long as the run
// lives. Taken on a folder of the run's own making, right after it is made.
int lock_partial_folder(const std::filesystem::path& folder);

// Writes the marker of this process ("pid N", "boot ID") into a partial folder just made;
// an Error when it cannot.
void write_partial_marker(const std::filesystem::path& folder);

// Removes what killed runs left beside `path`: folders named "<name>.XXXXXX.partial" after its
// file name, owned by this user, locked by nobody, holding our marker of a process that is gone
// (another boot, or no such process now) and nothing but regular files. A name alone proves
// nothing: anything else is left alone, quietly, as this is housekeeping and a failure of it
// must not stop a run.
void remove_stale_partials(const std::filesystem::path& path);

}  // namespace pebble
