#pragma once

#include <cstdint>

#include "engine/core/ObjectSlots.h"

namespace engine {

// Base of everything a Ref<T> can point at: game objects and components, and the few
// objects outside an engine that handlers and networks hold on to (ads, listeners). Each
// holds a slot in a table while it lives (ObjectSlots); its handle names that slot. An
// object takes its engine's slot when it is made, a component when it is added to an
// object; one outside any engine takes a slot in its thread's table.
class Object {
public:
    Object() : Object(ObjectSlots::Loose()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        if (slots_) slots_->Release(index_);
    }

    // Empty for a component not yet added to an object.
    ObjectHandle handle() const { return {slots_, index_, generation_}; }

protected:
    explicit Object(ObjectSlots& slots) { TakeSlot(slots); }
    // For a component: its slot comes with its object (SceneObject::Attach).
    struct JoinsLater {};
    explicit Object(JoinsLater) {}

private:
    friend class SceneObject;

    void TakeSlot(ObjectSlots& slots) {
        slots_ = &slots;
        index_ = slots.Add(*this);
        generation_ = slots.generation(index_);
    }

    ObjectSlots* slots_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
