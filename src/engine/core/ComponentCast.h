#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

// dynamic_cast for components, remembering per concrete type whether it is a T. Looking a
// component up by type (Get<T>, GetAll<T>, ForEach<Interface>) asks most components of an
// object about a type they are not, and a dynamic_cast that fails walks the whole class
// tree, comparing type names; the second time a type is asked about, the answer is one
// look in a small table. Each thread keeps its own tables.
template <typename T, typename From>
T* ComponentCast(From* component) {
    if (!component) return nullptr;
    // Concrete types met per T before the table is full; later ones are cast every time.
    constexpr std::size_t kSlots = 64;
    struct Answer {
        const std::type_info* type;
        bool is;
    };
    thread_local Answer answers[kSlots];  // zero-filled: no type yet
    const std::type_info* type = &typeid(*component);
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
    for (std::size_t probes = 0; probes < kSlots; ++probes, slot = (slot + 1) % kSlots) {
        Answer& a = answers[slot];
        if (a.type == type) return a.is ? dynamic_cast<T*>(component) : nullptr;
        if (a.type) continue;
        T* cast = dynamic_cast<T*>(component);
        a = {type, cast != nullptr};
        return cast;
    }
    return dynamic_cast<T*>(component);
}

}  // namespace engine
