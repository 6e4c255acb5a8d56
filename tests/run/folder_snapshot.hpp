#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace pebble::test {

// Everything in a folder: each path with its content ("<folder>", or "-> target" for a link).
using FolderSnapshot = std::map<std::string, std::string>;

FolderSnapshot snapshot(const std::filesystem::path& folder);

// A failure for every path the run left, changed or removed between the two snapshots.
void expect_unchanged(const FolderSnapshot& before, const FolderSnapshot& after);

}  // namespace pebble::test
