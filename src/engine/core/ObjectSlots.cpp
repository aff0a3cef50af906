#include "engine/core/ObjectSlots.h"

#include <mutex>
#include <thread>

namespace engine {

namespace {

// Every table ever made, kept for the life of the process; one is free while its thread
// (the one whose engine gave it back) may take it again.
struct Tables {
    struct Entry {
        ObjectSlots* slots;
        std::thread::id thread;
        bool free;
    };
    std::mutex mutex;
    std::vector<Entry> all;
};

Tables& tables() {
    static Tables* kept = new Tables;  // never destroyed: handles may be read at exit
    return *kept;
}

}  // namespace

ObjectSlots& ObjectSlots::Take() {
    Tables& t = tables();
    const std::thread::id here = std::this_thread::get_id();
    std::lock_guard lock(t.mutex);
    // Reused only on the thread that gave it back, where its stale handles are read.
    for (Tables::Entry& entry : t.all) {
        if (entry.free && entry.thread == here) {
            entry.free = false;
            return *entry.slots;
        }
    }
    t.all.push_back({new ObjectSlots, here, false});
    return *t.all.back().slots;
}

ObjectSlots& ObjectSlots::Loose() {
    thread_local ObjectSlots* loose = &Take();
    return *loose;
}

void ObjectSlots::Return(ObjectSlots& slots) {
    Tables& t = tables();
    const std::thread::id here = std::this_thread::get_id();
    std::lock_guard lock(t.mutex);
    for (Tables::Entry& entry : t.all) {
        if (entry.slots == &slots) {
            entry.free = true;
            entry.thread = here;
        }
    }
}

std::uint32_t ObjectSlots::Add(Object& object) {
    std::uint32_t index = firstFree_;
    if (index == kNoSlot) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        firstFree_ = slots_[index].nextFree;
        --freeCount_;
    }
    Slot& slot = slots_[index];
    slot.object = &object;
    slot.nextFree = kNoSlot;
    return index;
}

void ObjectSlots::Release(std::uint32_t index) {
    Slot& slot = slots_[index];
    slot.object = nullptr;
    // Zero is left out, so that no live object has the empty handle's generation. A slot
    // would have to be reused four billion times before an old handle named a new object.
    if (++slot.generation == 0) slot.generation = 1;
    slot.nextFree = firstFree_;
    firstFree_ = index;
    ++freeCount_;
}

}  // namespace engine
