#pragma once

#include <concepts>
#include <cstddef>

#include "engine/core/Object.h"

namespace services {

// A listener handed to a network that answers later. When the listener is a scene
// component (or any engine::Object) the network notices that it has gone and drops the
// answer instead of calling into freed memory; a plain pointer is the caller's promise
// that the listener outlives the request. Read where the answers arrive: on the frame
// loop's thread.
template <typename Listener>
class ListenerRef {
public:
    ListenerRef() = default;
    ListenerRef(std::nullptr_t) {}
    ListenerRef(Listener* listener) : listener_(listener) {}
    template <typename T>
    requires std::derived_from<T, engine::Object> && std::convertible_to<T*, Listener*> ListenerRef(T* object)
        : listener_(object),
          handle_(object ? static_cast<const engine::Object*>(object)->handle() : engine::ObjectHandle{}),
          guarded_(object != nullptr) {}

    // Null once a guarded listener has been destroyed.
    Listener* get() const {
        if (guarded_ && !handle_.alive()) return nullptr;
        return listener_;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    Listener* listener_ = nullptr;
    engine::ObjectHandle handle_;
    bool guarded_ = false;
};

}  // namespace services
