#include "platform/run_memory.hpp"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pebble {

#if defined(__GLIBC__)
namespace {

constexpr std::size_t kMiB = 1024 * 1024;
// Room for a run on the sample and on a real disc's largest files, reserved (not touched) at once.
constexpr std::size_t kHeapReserve = 96 * kMiB;
// glibc's ceiling for blocks served from the heap.
constexpr std::size_t kLargestHeapBlock = 32 * kMiB;
constexpr std::uintptr_t kHugePage = 2 * kMiB;

}  // namespace

void prepare_run_memory() {
    // Buffers of a few MiB (the executable, the write buffer) would otherwise each get a fresh
    // mapping, faulted in page by page and unmapped again.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapReserve * 2));
    mallopt(M_TOP_PAD, static_cast<int>(kHeapReserve));
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // More than the heap's top holds after start-up, so the heap grows by the reserve now.
    void* volatile first = std::malloc(kMiB);  // volatile: the pair must not be optimized away
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(first);
    // Only a heap that grew here is glibc's brk heap, and so ours to advise.
    const std::uintptr_t start = (before + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = after & ~(kHugePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
#else
// Other allocators (musl's, Emscripten's) have no such settings; they serve a run as they are.
void prepare_run_memory() {}
#endif

}  // namespace pebble
