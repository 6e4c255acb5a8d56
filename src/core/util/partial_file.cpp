/*
 * Writes files inside a locked folder beside their destination and moves each into place in one
 * step. A PartialFile creates its file only when a descriptor is first asked for, and pending_
 * says whether its destructor still has a partial name to remove. Several files may share one
 * PartialFolder, which is removed once the last of them lets go.
 */
#include "util/partial_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <tuple>

#include "util/error.hpp"
#include "util/stale_partials.hpp"

namespace pebble {

PartialFolder::PartialFolder(const std::filesystem::path& path, const std::string& what) {
    remove_stale_partials(path);
    std::tie(folder_, lock_) = make_partial_folder(path, what);
}

// The marker goes first because rmdir removes only an empty folder; the lock is closed last, so
// the folder stays locked while it is taken down.
PartialFolder::~PartialFolder() {
    ::unlink((folder_ / kPartialMarkerName).c_str());
    ::rmdir(folder_.c_str());
    if (lock_ >= 0) ::close(lock_);
}

PartialFile::PartialFile(std::filesystem::path path, std::string what, std::shared_ptr<PartialFolder> folder)
    : path_(std::move(path)), what_(std::move(what)), folder_(std::move(folder)) {
    if (!folder_) folder_ = std::make_shared<PartialFolder>(path_, what_);
    partial_ = folder_->folder() / path_.filename();
}

PartialFile::PartialFile(PartialFile&& other) noexcept
    : path_(std::move(other.path_)),
      what_(std::move(other.what_)),
      folder_(std::move(other.folder_)),
      partial_(std::move(other.partial_)),
      fd_(other.fd_),
      pending_(other.pending_) {
    // The source must neither close the descriptor nor unlink the partial file that now belong to
    // this object.
    other.fd_ = -1;
    other.pending_ = false;
}

PartialFile::~PartialFile() {
    if (fd_ >= 0) ::close(fd_);
    // Members are destroyed after this body, so the file is gone before folder_ is released and
    // the folder can be removed.
    if (pending_) ::unlink(partial_.c_str());
}

void PartialFile::fail_write() const {
    throw Error("cannot write " + what_ + " " + path_.string() + ": " + std::strerror(errno));
}

int PartialFile::descriptor() {
    if (fd_ < 0) {
        fd_ = ::open(partial_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ < 0) fail_write();
    }
    return fd_;
}

void PartialFile::write(std::span<const std::uint8_t> bytes) {
    const int fd = descriptor();
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) fail_write();
        // A write may take fewer bytes than asked: after 3 of 10, the next round offers the
        // remaining 7.
        bytes = bytes.subspan(static_cast<std::size_t>(done));
    }
}

void PartialFile::close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    // Forgotten before the close, so a failed close is not repeated by the destructor.
    fd_ = -1;
    if (::close(fd) != 0) fail_write();
}

void PartialFile::commit() {
    close();
    if (::rename(partial_.c_str(), path_.c_str()) != 0) fail_write();
    // Reached only after the rename worked; if it fails, pending_ stays true and the destructor
    // removes the partial file.
    pending_ = false;
    // The folder goes with its last holder: at once for a file of its own.
    folder_.reset();
}

void PartialFile::commit_new() {
    close();
    // A new link never replaces what is there, as a rename would.
    if (::link(partial_.c_str(), path_.c_str()) != 0) {
        if (errno == EEXIST)
            throw Error(what_ + " " + path_.string() + " appeared while it was written; it is left as it is");
        fail_write();
    }
    ::unlink(partial_.c_str());
    pending_ = false;
    folder_.reset();
}

void replace_whole_file(const std::filesystem::path& path, const std::string& what,
                        std::span<const std::uint8_t> bytes) {
    PartialFile file(path, what);
    file.write(bytes);
    file.commit();
}

}  // namespace pebble
