#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Engine;

// Values kept once per engine and made on first use: the handles a game reaches by name
// (the level controller, the ads facade), assets it has loaded, folders it reads them
// from. Keeping them here instead of in statics lets two engines run side by side in
// one process (tests, tools) without seeing each other's.
class EngineLocals {
public:
    EngineLocals() = default;
    EngineLocals(const EngineLocals&) = delete;
    EngineLocals& operator=(const EngineLocals&) = delete;

    // The value of type T, default-made the first time it is asked for.
    template <typename T>
    T& Get() {
        const std::size_t slot = SlotOf<T>();
        if (slot >= values_.size()) values_.resize(slot + 1);
        std::unique_ptr<Value>& value = values_[slot];
        if (!value) value = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>&>(*value).held;
    }

    // The value of type T, or null when nobody has asked for it yet.
    template <typename T>
    T* Find() const {
        const std::size_t slot = SlotOf<T>();
        if (slot >= values_.size() || !values_[slot]) return nullptr;
        return &static_cast<Holder<T>&>(*values_[slot]).held;
    }

    // The locals of this thread's current engine (Engine::Current); null when there is none.
    static EngineLocals* OfCurrentEngine();
    static EngineLocals& Of(Engine& engine);

private:
    struct Value {
        virtual ~Value() = default;
    };
    template <typename T>
    struct Holder final : Value {
        T held{};
    };

    // Every type gets its own slot number once per process; the number says nothing about
    // any engine, so sharing it is safe.
    static std::size_t NewSlot();
    template <typename T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NewSlot();
        return slot;
    }

    std::vector<std::unique_ptr<Value>> values_;
};

}  // namespace engine
