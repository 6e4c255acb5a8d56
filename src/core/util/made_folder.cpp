#include "util/made_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/error.hpp"

namespace pebble {

MadeFolder::MadeFolder(const std::filesystem::path& folder) : folder_(folder) {
    if (::mkdir(folder.c_str(), 0755) == 0) {
        made_ = true;
        return;
    }
    struct stat info {};
    if (errno == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
    throw Error("cannot create the folder " + folder.string() + ": " +
                std::strerror(errno == EEXIST ? ENOTDIR : errno));
}

MadeFolder::~MadeFolder() {
    // Removes only an empty folder: what a finished run put there keeps it.
    if (made_) ::rmdir(folder_.c_str());
}

}  // namespace pebble
