#include "run/run_paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "platform/file_calls.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"
#include "util/stale_partials.hpp"

namespace pebble {
namespace {

// The file at `path` (links followed, or not), or nothing when there is none. A file whose
// identity cannot be read is an Error: the check could not decide on it.
std::optional<struct stat> status_of(const std::filesystem::path& path, bool follow_links) {
    struct stat info {};
    if ((follow_links ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) == 0) return info;
    // A link loop names no file, so it can be neither read nor destroyed.
    if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return std::nullopt;
    throw Error("cannot read the identity of " + path.string() +
                ", so the run cannot tell whether it is one of the files it reads: " + std::strerror(errno));
}

// A bare name such as "out.bin" has an empty parent path, which no status call accepts, so "."
// stands for the current folder.
std::filesystem::path folder_of(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::optional<std::string> name_length_problem(const std::filesystem::path& path) {
    // Counted in bytes, as the folder's limit is, so an accented letter in UTF-8 counts more than
    // once.
    const std::size_t length = path.filename().string().size();
    const std::size_t longest = longest_file_name(folder_of(path));
    if (length <= longest) return std::nullopt;
    return "its name is " + std::to_string(length) + " bytes long, and its folder takes names of at most " +
           std::to_string(longest) + " bytes for a file a run writes";
}

void check_folder(const WritePath& target) {
    const std::filesystem::path folder = folder_of(target.path);
    const std::optional<struct stat> status = status_of(folder, true);
    const std::string named = target.what + "'s folder " + folder.string();
    if (!status) {
        if (target.missing_folder_ok) return;
        throw Error(named + " does not exist");
    }
    // missing_folder_ok excuses only absence: something there that is not a folder is refused
    // either way.
    if (!S_ISDIR(status->st_mode)) throw Error(named + " is not a folder");
}

// Two targets are one when they name the same place, or the same existing file through links.
bool same_target(const WritePath& a, const WritePath& b) {
    if (a.path.lexically_normal() == b.path.lexically_normal()) return true;
    const std::optional<struct stat> first = status_of(a.path, true);
    const std::optional<struct stat> second = status_of(b.path, true);
    return first && second && platform::same_file(*first, *second);
}

void check_target(const WritePath& target, const std::vector<std::pair<const ReadPath*, struct stat>>& inputs) {
    const std::string named = target.what + " " + target.path.string();
    const std::string filename = target.path.filename().string();
    if (filename.empty() || filename == "." || filename == "..") throw Error(named + " does not name a file");
    if (const std::optional<struct stat> resolved = status_of(target.path, true)) {
        for (const auto& [input, status] : inputs) {
            if (platform::same_file(*resolved, status)) {
                throw Error(named + " is " + input->description + " itself" +
                            (target.chosen ? "; choose another path" : ""));
            }
        }
    }
    check_folder(target);
    if (const std::optional<std::string> problem = name_length_problem(target.path)) {
        throw Error(named + ": " + *problem + (target.chosen ? "; choose a shorter name" : ""));
    }
    if (const std::optional<struct stat> status = status_of(target.path, false)) {
        if (!S_ISREG(status->st_mode)) {
            throw Error(named + " is " + std::string(kind_of(status->st_mode)) + ", not a regular file");
        }
    }
}

}  // namespace

void check_run_paths(const std::vector<ReadPath>& reads, const std::vector<WritePath>& writes) {
    // The pointers lead into `reads`, which must stay unchanged while this list is in use.
    std::vector<std::pair<const ReadPath*, struct stat>> inputs;
    for (const ReadPath& read : reads) {
        // A read that does not exist has no inode to match and is left out; its absence is not
        // reported here.
        if (const std::optional<struct stat> status = status_of(read.path, true)) inputs.emplace_back(&read, *status);
    }
    for (std::size_t i = 0; i < writes.size(); ++i) {
        check_target(writes[i], inputs);
        // Looking only at earlier writes compares each pair once and never a target with itself.
        for (std::size_t j = 0; j < i; ++j) {
            if (same_target(writes[i], writes[j])) {
                throw Error(writes[i].what + " " + writes[i].path.string() + " is " + writes[j].what + " " +
                            writes[j].path.string() + " itself" + (writes[i].chosen ? "; choose another path" : ""));
            }
        }
    }
}

void add_folder_reads(std::vector<ReadPath>& reads, const std::filesystem::path& folder, const std::string& kind,
                      const std::filesystem::path& output) {
    const auto unreadable = [&](const std::filesystem::path& path, const std::error_code& error) {
        return Error("cannot read the folder " + path.string() + ", so the run cannot tell whether " + output.string() +
                     " is one of the files it reads: " + error.message());
    };
    const std::optional<struct stat> top = status_of(folder, true);
    if (!top || !S_ISDIR(top->st_mode)) return;
    // Folders as they are met, not followed through links: a walk that stopped at the first
    // folder it cannot read would leave every file after it unguarded.
    std::vector<std::filesystem::path> pending{folder};
    while (!pending.empty()) {
        const std::filesystem::path current = std::move(pending.back());
        pending.pop_back();
        std::error_code error;
        std::filesystem::directory_iterator entries(current, error);
        // A folder removed after it was listed (another program's scratch folder, or the
        // window's own partial folder as it saves its options) holds nothing left to guard.
        if (error == std::errc::no_such_file_or_directory) continue;
        for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
            const std::filesystem::path& path = entries->path();
            const std::optional<struct stat> own = status_of(path, false);
            if (!own) continue;
            if (S_ISDIR(own->st_mode)) {
                pending.push_back(path);
                continue;
            }
            const std::optional<struct stat> target = S_ISLNK(own->st_mode) ? status_of(path, true) : own;
            if (target && S_ISREG(target->st_mode)) reads.push_back({path, kind + " " + path.string()});
        }
        if (error) throw unreadable(current, error);
    }
}

std::size_t longest_file_name(const std::filesystem::path& folder) {
    constexpr std::size_t kPartialExtra = 1 + kPartialFolderUniqueLength + kPartialFolderSuffix.size();
    // pathconf returns -1 both on failure and when there is no fixed limit; NAME_MAX serves for
    // both.
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);  // a missing folder: the usual limit
    const std::size_t name_max = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
    // The comparison keeps the unsigned subtraction from wrapping to a huge limit; with 0, every
    // non-empty name is too long.
    return name_max > kPartialExtra ? name_max - kPartialExtra : 0;
}

}  // namespace pebble
