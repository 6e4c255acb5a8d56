#pragma once

namespace pebble {

// Sets up the process heap for one generation run: big buffers come from the heap and stay there
// until the run ends, and the heap's first stretch is backed by huge pages where the system allows
// them. A run touches tens of megabytes once each; one fault per 2 MiB instead of per 4 KiB page
// takes most of the kernel's share of a small run. Call once, first thing in main; a no-op where
// the allocator is not glibc's heap (sanitizer builds, other C libraries).
void prepare_run_memory();

}  // namespace pebble
