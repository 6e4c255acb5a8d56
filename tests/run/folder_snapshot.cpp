#include "run/folder_snapshot.hpp"

#include <gtest/gtest.h>

#include "run/program.hpp"

namespace pebble::test {

namespace fs = std::filesystem;

FolderSnapshot snapshot(const fs::path& folder) {
    FolderSnapshot files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            files[path] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            files[path] = "<folder>";
        } else {
            files[path] = read_bytes(entry.path());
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
            EXPECT_TRUE(old->second == content) << "the run changed " << path;
        }
    }
    for (const auto& entry : before) EXPECT_TRUE(after.count(entry.first)) << "the run removed " << entry.first;
}

}  // namespace pebble::test
