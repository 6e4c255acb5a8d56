#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "util/bytes.hpp"

namespace pebble {

// A file written beside its final place and renamed over it only by `commit`, so a run that
// fails later leaves an earlier file of that name untouched; an uncommitted one is removed with
// the object. It is written inside a fresh folder "<path>.XXXXXX.partial" that nobody else
// created, under the final file's own name: nothing left behind by an earlier run can be written
// through, and a tool that records the name of the file it reads (the delta tool does) sees the
// final name. The folder stays locked while the object lives; such folders that killed runs
// left are cleared away by later runs (see stale_partials.hpp).
class PartialFile {
public:
    // `what` names the file in messages ("the log", "the output image").
    PartialFile(std::filesystem::path path, std::string what);
    ~PartialFile();
    PartialFile(PartialFile&& other) noexcept;
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    PartialFile& operator=(PartialFile&&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Where the file is written until `commit`.
    const std::filesystem::path& partial() const { return partial_; }

    // Creates the file (first call) and gives its descriptor for writing.
    int descriptor();
    void write(std::span<const std::uint8_t> bytes);
    // Closes the file; a failed close (a full disk may show only here) is an Error.
    void close();
    // Closes the file and renames it over `path`.
    void commit();
    // Closes the file and puts it at `path` only if nothing is there: a file that appeared there
    // meanwhile is kept, and this one is an Error.
    void commit_new();

private:
    [[noreturn]] void fail_write() const;

    std::filesystem::path path_;
    std::string what_;
    std::filesystem::path folder_;
    std::filesystem::path partial_;
    int fd_ = -1;
    int folder_lock_ = -1;
    bool pending_ = true;
};

// Writes `bytes` to `path` through a partial file, so the old file is replaced whole or not at all.
void replace_whole_file(const std::filesystem::path& path, const std::string& what, std::span<const std::uint8_t> bytes);

}  // namespace pebble
