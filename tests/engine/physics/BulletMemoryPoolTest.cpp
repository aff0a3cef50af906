/*
 * Checks the allocator by taking, filling, freeing and taking again blocks of several sizes and
 * alignments, and by watching the count of spare blocks to see which ones the pool keeps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/physics/BulletMemoryPool.h"

namespace {

using engine::BulletMemoryPool;

// The address is turned into an integer because a pointer has no remainder operator.
bool AlignedTo(void* p, int alignment) {
    return reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(alignment) == 0;
}

// Small blocks come back from the pool; large or strictly aligned ones go to the heap,
// and every block keeps the alignment asked for and its whole size usable.
TEST(BulletMemoryPool, BlocksKeepTheirAlignmentAndSmallOnesAreReused) {
    const struct {
        std::size_t size;
        int alignment;
        bool reused;
    } cases[] = {{1, 16, true},
                 {56, 16, true},
                 {64, 4, true},
                 {BulletMemoryPool::kLargestPooled, 16, true},
                 {BulletMemoryPool::kLargestPooled + 1, 16, false},
                 {40, 64, false},
                 {4096, 128, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes aligned to " << c.alignment);
        void* first = BulletMemoryPool::Allocate(c.size, c.alignment);
        ASSERT_TRUE(AlignedTo(first, c.alignment));
        // Writes to the last byte asked for, so that a block shorter than promised can be noticed,
        // by a memory checker at least.
        std::memset(first, 0xab, c.size);
        // Stays allocated while the first is freed, so the two must be different blocks.
        void* other = BulletMemoryPool::Allocate(c.size, c.alignment);
        EXPECT_NE(first, other);
        // Compared with a count taken just before, since the pool is shared and earlier cases
        // leave spare blocks in it.
        const std::size_t spare = BulletMemoryPool::spareBlocks();
        BulletMemoryPool::Free(first);
        EXPECT_EQ(BulletMemoryPool::spareBlocks(), spare + (c.reused ? 1 : 0));
        void* again = BulletMemoryPool::Allocate(c.size, c.alignment);
        EXPECT_TRUE(AlignedTo(again, c.alignment));
        if (c.reused) {
            // The block freed last comes back first. For heap blocks nothing is asked, as the heap
            // may return either address.
            EXPECT_EQ(again, first);
        }
        BulletMemoryPool::Free(again);
        BulletMemoryPool::Free(other);
    }
}

}  // namespace
