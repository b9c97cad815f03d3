/*
 * Routes the replaced forms of operator new through Allocate, which raises one process-wide count,
 * runs the calling thread's hook if set, then takes memory from the C heap. Deletes go straight to
 * free and leave the count alone, so a caller measures a stretch of code by subtracting two
 * readings, which include other threads' allocations.
 */
#include "bench/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
thread_local benchsupport::AllocationHook g_hook = nullptr;
thread_local bool g_inHook = false;

// Kept out of line, so a traced stack always holds the same two frames of this allocator.
[[gnu::noinline]] void* Allocate(std::size_t size, std::size_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // Without g_inHook, a hook that allocates would re-enter here and recurse without end.
    if (g_hook && !g_inHook) {
        g_inHook = true;
        g_hook();
        g_inHook = false;
    }
    // aligned_alloc gets a multiple of the alignment: 40 bytes at 32 become 64. Alignment 0 marks
    // plain new; malloc(0) may return null, which would look like failure, hence 1.
    void* p = alignment ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                        : std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

namespace benchsupport {
long long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
void SetAllocationHook(AllocationHook hook) { g_hook = hook; }
}  // namespace benchsupport

void* operator new(std::size_t size) { return Allocate(size, 0); }
void* operator new[](std::size_t size) { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t align) { return Allocate(size, static_cast<std::size_t>(align)); }
void* operator new[](std::size_t size, std::align_val_t align) { return Allocate(size, static_cast<std::size_t>(align)); }
// The compiler pairs free() with the library's operator new, not with the ones above that use malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// free releases both malloc and aligned_alloc memory, so size and alignment go unused.
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
