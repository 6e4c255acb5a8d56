#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace pebble {

// A partial file's folder is named "<file name>.XXXXXX.partial", each X one of these letters.
inline constexpr std::string_view kPartialFolderLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::size_t kPartialFolderUniqueLength = 6;
inline constexpr std::string_view kPartialFolderSuffix = ".partial";

// A partial file's folder stays locked (flock) by the run that made it for as long as the run
// lives, so a folder nobody holds was left by a run that ended without removing it (killed).
// Taken on a folder of the run's own making, right after it is made.
int lock_partial_folder(const std::filesystem::path& folder);

// Removes what killed runs left beside `path`: folders named "<name>.XXXXXX.partial" after its
// file name, owned by this user, unchanged for at least `age`, locked by nobody, and holding
// nothing but a regular file of that name. Anything else is left alone, quietly: this is
// housekeeping, and a failure of it must not stop a run.
void remove_stale_partials(const std::filesystem::path& path, std::chrono::seconds age = std::chrono::hours(1));

}  // namespace pebble
