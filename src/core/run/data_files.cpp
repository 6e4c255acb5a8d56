/*
 * Checks a data file with one stat call and gives each kind of unusable file its own Error, so
 * that callers can pass the returned path straight on to a reader.
 */
#include "run/data_files.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "util/error.hpp"
#include "util/file_io.hpp"

namespace pebble {

std::filesystem::path require(const DataFile& file) {
    const std::filesystem::path path(file.path);
    const std::string purpose = " (" + std::string(file.purpose) + ")";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist. Other
        // failures do not prove absence and carry the system's reason.
        if (errno == ENOENT || errno == ENOTDIR) throw Error("missing data file " + path.string() + purpose);
        throw Error("cannot read the data file " + path.string() + purpose + ": " + std::strerror(errno));
    }
    const std::string named = "the data file " + path.string();
    if (!S_ISREG(info.st_mode)) {
        throw Error(named + " is " + std::string(kind_of(info.st_mode)) + ", not a regular file" + purpose);
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size == 0) throw Error(named + " is empty" + purpose);
    // The limit itself is allowed: a banner of 65,536 bytes passes, one of 65,537 does not.
    if (size > file.max_size) {
        throw Error(named + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(file.max_size) +
                    " bytes it may have" + purpose);
    }
    return path;
}

}  // namespace pebble
