// The web build's stand-in for the Linux header the output's copy methods use. A page has no
// shared extents and no kernel copy: the web front ends always ask for the plain copy, and these
// calls, never reached, refuse as a system without them would.
#pragma once

#include <errno.h>
#include <stdint.h>
#include <sys/types.h>

struct file_clone_range {
    int64_t src_fd;
    uint64_t src_offset;
    uint64_t src_length;
    uint64_t dest_offset;
};

#define FICLONERANGE 0x4020940d

typedef off_t loff_t;

inline ssize_t copy_file_range(int, loff_t*, int, loff_t*, size_t, unsigned int) {
    errno = ENOSYS;
    return -1;
}
