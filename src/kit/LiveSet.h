#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace kit {

// The live components of one type in one engine (cameras, navigation markers), for the
// few lookups that need all of them: a shake finds the cameras following a character, a
// display finds the markers to point at. Components add themselves when enabled and go
// when disabled; a destroyed one drops out by itself.
template <typename T>
class LiveSet : public engine::EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Kit; }
    explicit LiveSet(engine::Engine&) {}

    static LiveSet& Of(engine::Engine& engine) { return engine.System<LiveSet>(); }

    void Add(T& item) { items_.emplace_back(&item); }
    void Remove(T& item) {
        std::erase_if(items_, [&](const engine::Ref<T>& r) { return !r || r.get() == &item; });
    }
    std::vector<T*> items() const {
        std::vector<T*> live;
        for (const auto& r : items_) {
            if (r) live.push_back(r.get());
        }
        return live;
    }
    // Visits the live ones without copying the list, for lookups made every frame.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& r : items_) {
            if (r) visit(*r.get());
        }
    }

private:
    std::vector<engine::Ref<T>> items_;
};

}  // namespace kit
