/*
 * Tracks the log and spoiler page lying beside an output that is about to be replaced. The
 * constructor takes a snapshot while the earlier image is still there; `remove_unwritten` and
 * `note` later work from that snapshot and do not look at the disk again. `output_set_writes`
 * makes the same lookups on its own, to list the paths for the path check.
 */
#include "run/earlier_output_set.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "report/generation_log.hpp"
#include "report/spoiler_page.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// `lstat` does not follow links, so a symbolic link or a folder at the path does not count, nor
// does a path that cannot be examined.
bool stands(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct CompanionKind {
    std::filesystem::path (*path)(const std::filesystem::path& image);
    const char* what;
};

// The order is fixed: `written` and `asked` below are indexed in step with it, log first, page
// second.
constexpr CompanionKind kCompanions[] = {{log_path, "log"}, {spoiler_page_path, "spoiler page"}};

}  // namespace

EarlierOutputSet::EarlierOutputSet(const std::filesystem::path& output, bool log, bool report) : output_(output) {
    // With no earlier image, `earlier_` stays empty: a lone log is left where it is and `note`
    // returns nothing.
    if (!stands(output)) return;
    const bool written[] = {log, report};
    for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
        const std::filesystem::path path = kCompanions[i].path(output);
        if (stands(path)) earlier_.push_back({path, kCompanions[i].what, written[i]});
    }
}

void EarlierOutputSet::remove_unwritten() const {
    for (const Companion& companion : earlier_) {
        // A file that has gone since the snapshot counts as removed. The first other failure
        // throws, leaving later companions untouched.
        if (companion.written || ::unlink(companion.path.c_str()) == 0 || errno == ENOENT) continue;
        throw Error("cannot remove the earlier " + companion.what + " " + companion.path.string() + " of " +
                    output_.string() + ": " + std::strerror(errno));
    }
}

std::optional<std::string> EarlierOutputSet::note() const {
    if (earlier_.empty()) return std::nullopt;
    std::string replaced, removed;
    for (const Companion& companion : earlier_) {
        std::string& list = companion.written ? replaced : removed;
        list += (list.empty() ? "" : " and ") + companion.what + " " + companion.path.string();
    }
    std::string line = "Replaced the earlier " + output_.string();
    if (!replaced.empty()) line += " with its " + replaced;
    if (!removed.empty()) line += "; removed its earlier " + removed + ", which this run does not write";
    return line;
}

std::vector<WritePath> output_set_writes(const std::filesystem::path& output, bool log, bool report, bool chosen) {
    std::vector<WritePath> writes;
    const bool asked[] = {log, report};
    const bool replacing = stands(output);
    for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
        const std::filesystem::path path = kCompanions[i].path(output);
        // With `log` true, `report` false and an image, log and page from before, the list is "the
        // log" and "the earlier spoiler page".
        if (!asked[i] && !(replacing && stands(path))) continue;
        writes.push_back({path, std::string(asked[i] ? "the " : "the earlier ") + kCompanions[i].what, chosen});
    }
    return writes;
}

}  // namespace pebble
