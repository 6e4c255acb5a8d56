#include "util/stale_partials.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <string_view>

namespace pebble {
namespace {

bool is_partial_folder_of(std::string_view entry, std::string_view file_name) {
    if (entry.size() != file_name.size() + 1 + kPartialFolderUniqueLength + kPartialFolderSuffix.size()) return false;
    if (!entry.starts_with(file_name) || entry[file_name.size()] != '.' || !entry.ends_with(kPartialFolderSuffix)) {
        return false;
    }
    const std::string_view unique = entry.substr(file_name.size() + 1, kPartialFolderUniqueLength);
    return std::all_of(unique.begin(), unique.end(),
                       [](char c) { return kPartialFolderLetters.find(c) != std::string_view::npos; });
}

// Empties (of the one file a run puts there) and removes the folder open as `folder`, named
// `name` in the folder open as `parent`.
void remove_left_folder(int parent, int folder, const std::string& name, const std::string& file_name) {
    DIR* listing = ::fdopendir(::dup(folder));
    if (!listing) return;
    bool only_the_file = true;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view entry_name = entry->d_name;
        if (entry_name == "." || entry_name == "..") continue;
        struct stat info {};
        if (entry_name != file_name || ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            only_the_file = false;
        }
    }
    ::closedir(listing);
    if (!only_the_file) return;
    ::unlinkat(folder, file_name.c_str(), 0);
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

int lock_partial_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) ::flock(fd, LOCK_EX);
    return fd;
}

void remove_stale_partials(const std::filesystem::path& path, std::chrono::seconds age) {
    const std::string file_name = path.filename().string();
    const std::filesystem::path parent_path = path.has_parent_path() ? path.parent_path() : ".";
    const int parent = ::open(parent_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return;
    DIR* listing = ::fdopendir(::dup(parent));
    const std::time_t oldest = std::time(nullptr) - age.count();
    while (listing) {
        const dirent* entry = ::readdir(listing);
        if (!entry) break;
        if (!is_partial_folder_of(entry->d_name, file_name)) continue;
        const int folder = ::openat(parent, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) continue;
        struct stat info {};
        // A lock that is free now stays ours: no live run can hold it again.
        if (::fstat(folder, &info) == 0 && info.st_uid == ::geteuid() && info.st_mtime <= oldest &&
            ::flock(folder, LOCK_EX | LOCK_NB) == 0) {
            remove_left_folder(parent, folder, entry->d_name, file_name);
        }
        ::close(folder);
    }
    if (listing) ::closedir(listing);
    ::close(parent);
}

}  // namespace pebble
