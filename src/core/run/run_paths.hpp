#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace pebble {

// A file a run reads, as messages name it ("the source image").
struct ReadPath {
    std::filesystem::path path;
    std::string description;
};

// A file a run writes (always through a partial file renamed over it).
struct WritePath {
    std::filesystem::path path;
    std::string what;                // "the output image", named with the path in messages
    bool chosen = false;             // the user chose it (so may choose another)
    bool missing_folder_ok = false;  // a missing folder is made later, or reported otherwise
};

// Checks, before the run writes anything, that no file it writes can destroy one it reads or
// anything else: each target must name a file, must not be any file read (same device and inode,
// through any link) nor another target, and if it exists must be a regular file itself, not a
// symbolic link, folder, FIFO or device node (renaming over those would replace them); its folder
// must exist and be a folder. Anything else is an Error naming the target, what it is, and the
// file it would destroy.
// A name longer than its folder allows, less what the partial folder adds, is an Error too.
void check_run_paths(const std::vector<ReadPath>& reads, const std::vector<WritePath>& writes);

// The longest name a run can give a file it writes in `folder`: the folder's own limit for a
// name, less what the partial folder beside the file adds to it.
std::size_t longest_file_name(const std::filesystem::path& folder);

// Every regular file (links followed) under `folder`, as files a run reads, each described as
// `kind` followed by its path; nothing when there is no such folder. A folder inside it that
// cannot be listed (not one removed while the walk goes on), or a file whose identity cannot be
// read, is an Error naming it and `output`, the file the walk guards.
void add_folder_reads(std::vector<ReadPath>& reads, const std::filesystem::path& folder, const std::string& kind,
                      const std::filesystem::path& output);

}  // namespace pebble
