#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

// The module's file systems have no hard links. The core links a finished file under its name
// only to place it where nothing is yet, then removes the first name; a rename after the check
// does the same here, where the module's one thread is the only writer.
extern "C" int link(const char* from, const char* to) {
    struct stat existing {};
    if (::lstat(to, &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from, to);
}
