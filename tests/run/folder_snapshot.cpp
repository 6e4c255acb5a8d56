/*
 * Records the contents of a folder as a map of relative paths to short descriptions, and compares
 * two such maps. A test takes one snapshot before a run and one after it, and the comparison
 * reports each path that differs. The first characters of a description tell its kind, so a file
 * replaced by a link or a folder counts as changed.
 */
#include "run/folder_snapshot.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "run/program.hpp"
#include "util/file_io.hpp"

namespace pebble::test {

namespace fs = std::filesystem;

namespace {

// Larger files (sparse test files of gigabytes) are compared by size and time of change.
constexpr std::uintmax_t kLargestCompared = 64 << 20;

}  // namespace

FolderSnapshot snapshot(const fs::path& folder) {
    FolderSnapshot files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = fs::relative(entry.path(), folder).string();
        // lstat describes a link itself, not its target.
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        // Links must be handled first: is_regular_file follows them, so a link to a file would
        // otherwise be recorded as that file's content.
        if (entry.is_symlink()) {
            files[path] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (!entry.is_regular_file()) {
            files[path] = "<" + std::string(kind_of(info.st_mode)) + ">";
        } else if (entry.file_size() > kLargestCompared) {
            // The nanoseconds let a rewrite within the same second show, even when the size stays
            // the same.
            files[path] = "<" + std::to_string(info.st_size) + " bytes, changed " +
                          std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + ">";
        } else {
            files[path] = "=" + read_bytes(entry.path());
        }
    }
    return files;
}

void expect_unchanged(const FolderSnapshot& before, const FolderSnapshot& after) {
    for (const auto& [path, content] : after) {
        const auto old = before.find(path);
        if (old == before.end()) {
            ADD_FAILURE() << "the run left " << path;
        } else {
            // Only the path is printed, as the descriptions can hold whole files.
            EXPECT_TRUE(old->second == content) << "the run changed " << path;
        }
    }
    // The loop above sees only paths that exist afterwards, so removed ones need this second pass.
    for (const auto& entry : before) EXPECT_TRUE(after.count(entry.first)) << "the run removed " << entry.first;
}

}  // namespace pebble::test
