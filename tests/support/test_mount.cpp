/*
 * Lays mounts over a test's folder and detaches them in the destructor. A failed mount does not
 * throw: its reason goes into `refused_`, while `layers_` counts the mounts that did succeed and
 * must be undone.
 */
#include "support/test_mount.hpp"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace pebble::test {

TestMount TestMount::small_tmpfs(const std::filesystem::path& folder, std::size_t bytes) {
    TestMount mount;
    mount.folder_ = folder;
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
        mount.refused_ = "cannot mount a tmpfs: " + std::string(std::strerror(errno));
    else
        mount.layers_ = 1;
    return mount;
}

TestMount TestMount::read_only(const std::filesystem::path& folder) {
    TestMount mount;
    mount.folder_ = folder;
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        mount.refused_ = "cannot bind-mount a folder: " + std::string(std::strerror(errno));
        return mount;
    }
    // Counted before the remount, so the bind mount is still undone if making it read-only fails.
    mount.layers_ = 1;
    // Linux ignores MS_RDONLY when a bind mount is first made, so a second call must set it.
    if (::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        mount.refused_ = "cannot make a bind mount read-only: " + std::string(std::strerror(errno));
    return mount;
}

TestMount::TestMount(TestMount&& other) noexcept
    : folder_(std::move(other.folder_)), layers_(other.layers_), refused_(std::move(other.refused_)) {
    // The moved-from object must not unmount what the new one now owns.
    other.layers_ = 0;
}

TestMount::~TestMount() {
    for (; layers_ > 0; --layers_) ::umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace pebble::test
