#include "util/stale_partials.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/file_calls.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

constexpr std::size_t kMaxMarkerSize = 256;

// "<file name>.XXXXXX<suffix>", each X one of the partial folder letters.
bool is_folder_of(std::string_view entry, std::string_view file_name, std::string_view suffix) {
    if (entry.size() != file_name.size() + 1 + kPartialFolderUniqueLength + suffix.size()) return false;
    if (!entry.starts_with(file_name) || entry[file_name.size()] != '.' || !entry.ends_with(suffix)) return false;
    const std::string_view unique = entry.substr(file_name.size() + 1, kPartialFolderUniqueLength);
    return std::all_of(unique.begin(), unique.end(),
                       [](char c) { return kPartialFolderLetters.find(c) != std::string_view::npos; });
}

// This boot's identity; empty where the system does not say (then only the PID decides).
std::string boot_id() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

std::string marker_text() { return "pid " + std::to_string(::getpid()) + "\nboot " + boot_id() + "\n"; }

// The marker's text, when the folder open as `folder` holds one that is a small regular file.
// Anything else there (a FIFO would block a plain open) is no marker.
std::optional<std::string> read_marker(int folder) {
    const RegularFile marker = open_regular_file(std::string(kPartialMarkerName), folder, false);
    if (!marker.file) return std::nullopt;
    std::string text(kMaxMarkerSize, '\0');
    const ssize_t got = ::read(marker.file.get(), text.data(), text.size());
    if (got < 0) return std::nullopt;
    text.resize(static_cast<std::size_t>(got));
    return text;
}

// Whether the marker names a process that cannot still be writing: made on another boot, or
// its process is gone. Anything unreadable counts as alive.
bool made_by_a_gone_run(std::string_view marker) {
    constexpr std::string_view kPid = "pid ", kBoot = "\nboot ";
    if (!marker.starts_with(kPid)) return false;
    const std::size_t boot_at = marker.find(kBoot);
    if (boot_at == std::string_view::npos || !marker.ends_with('\n')) return false;
    int pid = 0;
    const std::string_view pid_text = marker.substr(kPid.size(), boot_at - kPid.size());
    const auto [end, error] = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
    if (error != std::errc() || end != pid_text.data() + pid_text.size() || pid <= 0) return false;
    const std::string_view boot = marker.substr(boot_at + kBoot.size(), marker.size() - boot_at - kBoot.size() - 1);
    const std::string this_boot = boot_id();
    if (!boot.empty() && !this_boot.empty() && boot != this_boot) return true;
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Empties and removes the folder open as `folder`, named `name` in the folder open as `parent`,
// when it holds regular files only (what a run puts there); otherwise leaves it whole.
void remove_left_folder(int parent, int folder, const std::string& name) {
    DIR* listing = ::fdopendir(::dup(folder));
    if (!listing) return;
    std::vector<std::string> files;
    bool only_files = true;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view entry_name = entry->d_name;
        if (entry_name == "." || entry_name == "..") continue;
        struct stat info {};
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
            only_files = false;
        }
        if (entry_name != kPartialMarkerName) files.emplace_back(entry_name);
    }
    ::closedir(listing);
    if (!only_files) return;
    for (const std::string& file : files) ::unlinkat(folder, file.c_str(), 0);
    // The marker goes last: a folder whose clearing stopped midway is still known for ours.
    ::unlinkat(folder, std::string(kPartialMarkerName).c_str(), 0);
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

int lock_partial_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) ::flock(fd, LOCK_EX);
    return fd;
}

std::pair<std::filesystem::path, int> make_partial_folder(const std::filesystem::path& path, const std::string& what) {
    const auto fail = [&](const std::string& reason) {
        return Error("cannot write " + what + " " + path.string() + ": " + reason);
    };
    std::random_device entropy;
    std::uniform_int_distribution<std::size_t> letter(0, kPartialFolderLetters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string unique(kPartialFolderUniqueLength, ' ');
        for (char& c : unique) c = kPartialFolderLetters[letter(entropy)];
        const std::string stem = path.string() + "." + unique;
        const std::filesystem::path pending = stem + std::string(kPendingFolderSuffix);
        const std::filesystem::path folder = stem + std::string(kPartialFolderSuffix);
        // mkdir never reuses or follows what is already there.
        if (::mkdir(pending.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            throw fail("cannot create its partial file beside it: " + std::string(std::strerror(errno)));
        }
        const int lock = lock_partial_folder(pending);
        const std::string text = marker_text();
        const int marker = lock < 0 ? -1
                                    : ::openat(lock, std::string(kPartialMarkerName).c_str(),
                                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        const bool written =
            marker >= 0 && ::write(marker, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        const bool closed = marker < 0 || ::close(marker) == 0;
        const int reason = errno;
        if (written && closed && platform::rename_without_replacing(pending.c_str(), folder.c_str()) == 0) {
            return {folder, lock};
        }
        const int renamed_reason = errno;
        if (lock >= 0) {
            ::unlinkat(lock, std::string(kPartialMarkerName).c_str(), 0);
            ::close(lock);
        }
        ::rmdir(pending.c_str());
        if (written && closed && renamed_reason == EEXIST) continue;
        // Taken away, empty and not yet locked, by another run clearing up: made again.
        if ((written && closed ? renamed_reason : reason) == ENOENT) continue;
        throw fail("cannot write the marker of its partial folder: " +
                   std::string(std::strerror(written && closed ? renamed_reason : reason)));
    }
    throw fail("no free name for its partial file");
}

void remove_stale_partials(const std::filesystem::path& path) {
    const std::string file_name = path.filename().string();
    const std::filesystem::path parent_path = path.has_parent_path() ? path.parent_path() : ".";
    const int parent = ::open(parent_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return;
    DIR* listing = ::fdopendir(::dup(parent));
    while (listing) {
        const dirent* entry = ::readdir(listing);
        if (!entry) break;
        const bool pending = is_folder_of(entry->d_name, file_name, kPendingFolderSuffix);
        if (!pending && !is_folder_of(entry->d_name, file_name, kPartialFolderSuffix)) continue;
        const int folder = ::openat(parent, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) continue;
        struct stat info {};
        // A lock that is free now stays ours: no live run can hold it again.
        if (::fstat(folder, &info) == 0 && info.st_uid == ::geteuid() && ::flock(folder, LOCK_EX | LOCK_NB) == 0) {
            const std::optional<std::string> marker = read_marker(folder);
            if (marker && made_by_a_gone_run(*marker)) {
                remove_left_folder(parent, folder, entry->d_name);
            } else if (!marker && pending) {
                // Its maker died before the marker: nothing can be in it (rmdir takes only an
                // empty folder), and a live maker holds its lock from the start.
                ::unlinkat(parent, entry->d_name, AT_REMOVEDIR);
            }
        }
        ::close(folder);
    }
    if (listing) ::closedir(listing);
    ::close(parent);
}

}  // namespace pebble
