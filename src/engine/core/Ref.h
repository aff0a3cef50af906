#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/util/DebugCheck.h"

namespace engine {

// A non-owning handle to a game object or component. It tests false once its target has
// been destroyed, so "if it still exists" is a single if. It is the target's slot and
// generation in its engine's table (ObjectSlots), with the pointer it gives while that slot
// is still the target's: copying one copies two pointers and two numbers, and nothing is
// kept per target but its slot.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : target_(other.get()), handle_(target_ ? other.handle() : ObjectHandle{}) {}

    void Reset(T* target = nullptr) {
        target_ = target;
        handle_ = target ? static_cast<const Object*>(target)->handle() : ObjectHandle{};
        SC_DEBUG_CHECK(!target || handle_.slots, std::string("a Ref to a component not yet added to an object tests false"));
    }

    T* get() const { return handle_.alive() ? target_ : nullptr; }
    explicit operator bool() const { return handle_.alive(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // Identity comparison; a destroyed target compares equal to null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_.Find() == b.handle_.Find(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    const ObjectHandle& handle() const { return handle_; }

    // Casts like dynamic_cast; an empty Ref when the target is not a U.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    T* target_ = nullptr;
    ObjectHandle handle_;
};

}  // namespace engine
