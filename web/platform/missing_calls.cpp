// Calls whose Emscripten form the core cannot use as it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

// The module's file systems have no way to reserve a file's length ahead (Emscripten's libc
// declares the call but has none): it refuses as a file system without it does, and the run goes
// on without it.
extern "C" int fallocate(int, int, off_t, off_t) {
    errno = EOPNOTSUPP;
    return -1;
}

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
