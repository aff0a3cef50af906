#pragma once

#include <cstddef>

#include "engine/core/EngineLocals.h"
#include "engine/core/Ref.h"

namespace engine {

// The one object of a kind that game code reaches by name (`GameManager::instance`),
// held once per engine. Declared as a static member, it holds nothing itself: reading it
// reads the handle of this thread's current engine (Engine::Current), so the name works
// as a handle does at every call site while two engines in one process keep their own.
//
//     static constexpr engine::PerEngineRef<GameManager> instance{};
//     instance = this;                              // in OnCreate: this object's engine
//     if (GameManager* level = instance.get()) ...  // the current engine's, or null
//     GameManager::instance.In(engine)              // a given engine's, as a Ref
template <typename T>
class PerEngineRef {
public:
    constexpr PerEngineRef() = default;

    // The handle kept in `engine`.
    Ref<T>& In(Engine& engine) const { return EngineLocals::Of(engine).Get<Slot>().ref; }

    T* get() const {
        const Ref<T>* ref = Current();
        return ref ? ref->get() : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator Ref<T>() const {
        const Ref<T>* ref = Current();
        return ref ? *ref : Ref<T>();
    }

    // Sets the handle of the target's own engine, wherever it is called from.
    const PerEngineRef& operator=(T* target) const {
        if (target) {
            In(target->engine()) = target;
        } else {
            *this = nullptr;
        }
        return *this;
    }
    const PerEngineRef& operator=(const Ref<T>& target) const { return *this = target.get(); }
    // Clears the current engine's handle.
    const PerEngineRef& operator=(std::nullptr_t) const {
        if (EngineLocals* locals = EngineLocals::OfCurrentEngine()) locals->Get<Slot>().ref = nullptr;
        return *this;
    }

    friend bool operator==(const PerEngineRef& a, const T* b) { return a.get() == b; }
    friend bool operator==(const PerEngineRef& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    struct Slot {
        Ref<T> ref;
    };

    const Ref<T>* Current() const {
        const EngineLocals* locals = EngineLocals::OfCurrentEngine();
        const Slot* slot = locals ? locals->Find<Slot>() : nullptr;
        return slot ? &slot->ref : nullptr;
    }
};

}  // namespace engine
