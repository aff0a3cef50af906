#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

// Where an engine's live objects and components are found by their handles: a table of
// slots, each holding an object and a generation. A handle (ObjectHandle) is a slot's index
// and the generation it had when the object took it; when the object goes, the generation
// moves on, so every handle to it tests false at once, and the slot is free for the next
// object. Nothing is allocated per object beyond the table's own growth.
//
// Tables are never freed: an engine takes one from those its thread's engines gave back and
// returns it when it goes, so a handle kept past its engine still reads a table (where its
// generation has passed) instead of freed memory. Read on the engine's thread only.
class ObjectSlots {
public:
    // A table for an engine made on this thread; Return gives it back.
    static ObjectSlots& Take();
    static void Return(ObjectSlots& slots);
    // The table of this thread's objects that belong to no engine (an ad a network hands
    // out, a listener): kept for the thread's life.
    static ObjectSlots& Loose();

    // A slot for `object`; its index and generation name it until Release.
    std::uint32_t Add(Object& object);
    void Release(std::uint32_t index);
    std::uint32_t generation(std::uint32_t index) const { return slots_[index].generation; }
    Object* Find(std::uint32_t index, std::uint32_t generation) const {
        const Slot& slot = slots_[index];
        return slot.generation == generation ? slot.object : nullptr;
    }
    // Whether the object that had this generation still holds the slot: the generation
    // alone tells, since a slot's generation moves on when its object goes.
    bool Holds(std::uint32_t index, std::uint32_t generation) const { return slots_[index].generation == generation; }
    // Objects holding a slot now.
    std::size_t liveCount() const { return slots_.size() - freeCount_; }

private:
    ObjectSlots() = default;

    static constexpr std::uint32_t kNoSlot = UINT32_MAX;
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;      // moves on at every release
        std::uint32_t nextFree = kNoSlot;  // while free: the next free slot
    };

    std::vector<Slot> slots_;
    std::uint32_t firstFree_ = kNoSlot;
    std::size_t freeCount_ = 0;
};

// A handle to one object or component: the slot table of its engine, the slot and its
// generation. A handle of zeros names nothing.
struct ObjectHandle {
    const ObjectSlots* slots = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    // The object while it lives; null once it has gone (or for the empty handle).
    Object* Find() const { return slots ? slots->Find(index, generation) : nullptr; }
    bool alive() const { return slots && slots->Holds(index, generation); }
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

}  // namespace engine
