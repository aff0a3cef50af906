/*
 * Counts heap allocations by replacing the global operator new and delete and by hooking Bullet
 * and Detour. The throwing new operators and both library hooks end in Allocate, which bumps one
 * shared atomic counter before taking memory from the C heap. Releases go to std::free and leave
 * the counter alone, so it is a running total, not a count of live blocks.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>

namespace {
std::atomic<std::uint64_t> allocations{0};

void* Allocate(std::size_t size, std::size_t alignment) {
    // Relaxed order is enough: threads must not lose increments, but no other data is published
    // through the counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for exhaustion below.
    if (size == 0) size = 1;
    // aligned_alloc takes a size that is a multiple of the alignment, so 40 bytes at alignment 32
    // become 71 / 32 * 32 = 64.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
// Bullet and Detour allocate through their own hooks rather than operator new.
void* CountedMalloc(std::size_t size) { return Allocate(size, alignof(std::max_align_t)); }
void* CountedDetourAlloc(std::size_t size, dtAllocHint) { return CountedMalloc(size); }
void Free(void* p) { std::free(p); }

// The initializer exists for its side effect: it installs the hooks during static initialization.
[[maybe_unused]] const bool hooked = [] {
    btAlignedAllocSetCustom(&CountedMalloc, &Free);
    dtAllocSetCustom(&CountedDetourAlloc, &Free);
    return true;
}();
}  // namespace

namespace bench {
std::uint64_t HeapAllocations() { return allocations.load(std::memory_order_relaxed); }
}  // namespace bench

void* operator new(std::size_t size) { return Allocate(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return Allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
// One std::free serves every form of delete because it accepts blocks from both malloc and
// aligned_alloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
