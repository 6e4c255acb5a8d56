#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace pebble {

// A partial file's folder is named "<file name>.XXXXXX.partial", each X one of these letters.
inline constexpr std::string_view kPartialFolderLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::size_t kPartialFolderUniqueLength = 6;
inline constexpr std::string_view kPartialFolderSuffix = ".partial";
// The name a partial folder is made under, its marker put inside, before it is renamed to its
// ".partial" name: a folder of that name always holds its marker. As long, so it fits wherever
// the partial folder's name does.
inline constexpr std::string_view kPendingFolderSuffix = ".pending";
static_assert(kPendingFolderSuffix.size() == kPartialFolderSuffix.size());
// The file in each partial folder that says which process on which boot made it.
inline constexpr std::string_view kPartialMarkerName = ".pebblestorm-run";

// Locks (flock) the folder for as long as the returned descriptor is open: a test's stand-in for
// a live run's folder. -1 when it cannot be opened.
int lock_partial_folder(const std::filesystem::path& folder);

// Makes the partial folder "<path>.XXXXXX.partial" for `path` whole: made under its pending name,
// locked (flock, held for as long as the returned descriptor is open, which is how a live run's
// folder is known), given the marker of this process ("pid N", "boot ID"), then renamed without
// replacing anything. A run killed at any point leaves either a pending folder or a marked one.
// Gives the folder's path and its locked descriptor; an Error naming `what` and `path` when it
// cannot.
std::pair<std::filesystem::path, int> make_partial_folder(const std::filesystem::path& path, const std::string& what);

// Removes what killed runs left beside `path`: folders named "<name>.XXXXXX.partial" (or
// ".pending") after its file name, owned by this user, locked by nobody, holding our marker of a
// process that is gone (another boot, or no such process now) and nothing but regular files; and
// pending folders nobody holds that are empty (their maker died before its marker). A name alone
// proves nothing: anything else is left alone, quietly, as this is housekeeping and a failure of
// it must not stop a run.
void remove_stale_partials(const std::filesystem::path& path);

}  // namespace pebble
