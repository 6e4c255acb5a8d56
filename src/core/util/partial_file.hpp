#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "util/bytes.hpp"

namespace pebble {

// A fresh folder "<path>.XXXXXX.partial" beside `path` that nobody else created, where files are
// written under their final names until each is renamed into place: nothing left behind by an
// earlier run can be written through, and a tool that records the name of the file it reads (the
// delta tool does) sees the final name. It holds a marker naming this process and boot, and stays
// locked while the object lives, so that what a killed run left is known for ours and for dead
// (see stale_partials.hpp); such leftovers beside `path` are cleared away first. The folder and
// its marker go with the object.
class PartialFolder {
public:
    // `what` names the first file in messages ("the output image").
    PartialFolder(const std::filesystem::path& path, const std::string& what);
    ~PartialFolder();
    PartialFolder(const PartialFolder&) = delete;
    PartialFolder& operator=(const PartialFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    int lock_ = -1;
};

// A file written in a partial folder and renamed over its final path only by `commit`, so a run
// that fails later leaves an earlier file of that name untouched; an uncommitted one is removed
// with the object.
class PartialFile {
public:
    // `what` names the file in messages ("the log", "the output image"). Without a folder, the
    // file gets one of its own; a shared one must stand beside `path`.
    PartialFile(std::filesystem::path path, std::string what, std::shared_ptr<PartialFolder> folder = nullptr);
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
    // Closes the file, renames it over `path` and lets go of its partial folder.
    void commit();
    // Closes the file and puts it at `path` only if nothing is there: a file that appeared there
    // meanwhile is kept, and this one is an Error.
    void commit_new();

private:
    [[noreturn]] void fail_write() const;

    std::filesystem::path path_;
    std::string what_;
    std::shared_ptr<PartialFolder> folder_;
    std::filesystem::path partial_;
    int fd_ = -1;
    bool pending_ = true;
};

// Writes `bytes` to `path` through a partial file, so the old file is replaced whole or not at all.
void replace_whole_file(const std::filesystem::path& path, const std::string& what,
                        std::span<const std::uint8_t> bytes);

}  // namespace pebble
