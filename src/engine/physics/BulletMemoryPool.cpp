#include "engine/physics/BulletMemoryPool.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace engine {

namespace {

// Every block starts this far before the address handed out, with a note of what it is.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kStep = 16;  // pooled sizes are rounded up to this
constexpr std::size_t kClasses = BulletMemoryPool::kLargestPooled / kStep;
constexpr std::uint32_t kUnpooled = 0xffffffffu;

struct Note {
    std::uint32_t sizeClass;  // or kUnpooled
    std::uint32_t alignment;  // of an unpooled block, which is also its header's length
};
static_assert(sizeof(Note) <= kHeader);

struct Spare {
    Spare* next;
};

struct Lists {
    std::mutex lock;  // Bullet may be stepped on more than one thread (a level loading on a worker)
    std::array<Spare*, kClasses> heads{};
    std::size_t count = 0;
};

// Never destroyed: Bullet objects that outlive main's statics still free into it.
Lists& lists() {
    static Lists* const all = new Lists;
    return *all;
}

Note& NoteOf(void* block) { return *reinterpret_cast<Note*>(static_cast<unsigned char*>(block) - kHeader); }

void* AllocateUnpooled(std::size_t size, std::size_t alignment) {
    const std::size_t header = alignment < kHeader ? kHeader : alignment;
    auto* base = static_cast<unsigned char*>(::operator new (header + size, std::align_val_t{header}));
    void* block = base + header;
    NoteOf(block) = Note{kUnpooled, static_cast<std::uint32_t>(header)};
    return block;
}

void* BulletAllocate(std::size_t size, int alignment) { return BulletMemoryPool::Allocate(size, alignment); }
void BulletFree(void* block) { BulletMemoryPool::Free(block); }

}  // namespace

void BulletMemoryPool::Install() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Under the sanitizers every Bullet block stays with the system allocator, so a block
    // used after it was freed is caught instead of hidden by reuse.
    return;
#endif
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(&BulletAllocate, &BulletFree);
        return true;
    }();
    (void)installed;
}

void* BulletMemoryPool::Allocate(std::size_t size, int alignment) {
    const std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : 1;
    if (size == 0) size = 1;
    if (size > kLargestPooled || align > kHeader) return AllocateUnpooled(size, align);
    const std::size_t sizeClass = (size + kStep - 1) / kStep - 1;
    Lists& all = lists();
    {
        std::lock_guard<std::mutex> hold(all.lock);
        if (Spare* spare = all.heads[sizeClass]) {
            all.heads[sizeClass] = spare->next;
            --all.count;
            return spare;
        }
    }
    auto* base = static_cast<unsigned char*>(::operator new (kHeader + (sizeClass + 1) * kStep, std::align_val_t{kHeader}));
    void* block = base + kHeader;
    NoteOf(block) = Note{static_cast<std::uint32_t>(sizeClass), 0};
    return block;
}

void BulletMemoryPool::Free(void* block) {
    if (!block) return;
    const Note note = NoteOf(block);
    if (note.sizeClass == kUnpooled) {
        ::operator delete (static_cast<unsigned char*>(block) - note.alignment, std::align_val_t{note.alignment});
        return;
    }
    Lists& all = lists();
    std::lock_guard<std::mutex> hold(all.lock);
    auto* spare = static_cast<Spare*>(block);
    spare->next = all.heads[note.sizeClass];
    all.heads[note.sizeClass] = spare;
    ++all.count;
}

std::size_t BulletMemoryPool::spareBlocks() {
    Lists& all = lists();
    std::lock_guard<std::mutex> hold(all.lock);
    return all.count;
}

}  // namespace engine
