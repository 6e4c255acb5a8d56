#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace pebble::test {

// Everything in a folder: each path with what is there. A regular file gives "=" and its content
// (its size and time of change when it is too large to read), a link "-> target", any other kind
// its name in angle brackets. Nothing is opened but regular files (a FIFO would block).
using FolderSnapshot = std::map<std::string, std::string>;

FolderSnapshot snapshot(const std::filesystem::path& folder);

// A failure for every path the run left, changed or removed between the two snapshots.
void expect_unchanged(const FolderSnapshot& before, const FolderSnapshot& after);

}  // namespace pebble::test
