#pragma once

#include <cstddef>

namespace engine {

// Bullet's memory, kept for reuse. Bullet allocates small blocks all through a step (its
// broadphase moves a body that starts or stops moving from one tree to the other, which
// frees one tree node and allocates another); a freed small block goes on a list for its
// size and the next request of that size takes it back, so a steady scene allocates
// nothing from the heap. Larger or more strictly aligned blocks go to the heap as before.
// Blocks on the lists are kept for the life of the program.
class BulletMemoryPool {
public:
    // Routes all of Bullet's allocations here; must run before Bullet allocates anything,
    // and may run again (it installs once).
    static void Install();

    static void* Allocate(std::size_t size, int alignment);
    static void Free(void* block);

    // Freed blocks waiting for reuse, of every size.
    static std::size_t spareBlocks();

    static constexpr std::size_t kLargestPooled = 512;  // bytes; larger blocks are not kept
};

}  // namespace engine
