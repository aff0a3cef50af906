#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/util/DebugCheck.h"

namespace engine {

// Something that happens, told to every handler subscribed to it, in the order they came.
// A handler stays as long as the Subscription it was given, or, subscribed for an owner,
// as long as that game object or component lives: a handler never outlives what it
// belongs to. Handlers may subscribe and end subscriptions while being told; such changes
// count from the next Emit. Emitting allocates nothing. Main thread only.
template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    // Every subscription ends with the signal.
    ~Signal() = default;

    // The handler stays until the returned subscription ends.
    Subscription Subscribe(Handler handler) {
        const std::uint64_t id = Add(std::move(handler), {}, false);
        return Subscription(state_, id);
    }
    // The handler stays while `owner` lives. A component has its handle from when it is
    // added to an object; before, its handlers would end at once.
    void Subscribe(const Object& owner, Handler handler) {
        SC_DEBUG_CHECK(owner.handle().slots, std::string("a handler subscribed for a component not yet added to an object"));
        Add(std::move(handler), owner.handle(), true);
    }

    // Tells every handler, in order.
    void Emit(Args... args) const {
        if (!state_) return;
        const std::shared_ptr<State> state = state_;  // a handler may drop the signal itself
        ++state->emitting;
        const std::size_t count = state->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = *state->slots[i];
            if (slot.ended) continue;
            if (slot.owned && !slot.owner.alive()) {
                state->Retire(slot);
                continue;
            }
            slot.handler(args...);
        }
        if (--state->emitting == 0) state->Compact();
    }

    // No handler is subscribed. Owners that have gone are noticed at the next Emit.
    bool empty() const { return size() == 0; }
    std::size_t size() const { return state_ ? state_->live : 0; }
    // Ends every subscription.
    void Clear() {
        if (!state_) return;
        for (auto& slot : state_->slots) {
            if (!slot->ended) state_->Retire(*slot);
        }
        state_->Compact();
    }

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
        ObjectHandle owner;  // when owned: while it finds its object
        bool owned = false;  // else until the subscription ends
        bool ended = false;
    };
    struct State final : Subscription::Source {
        // Each handler on the heap of its own, so that one subscribing while others are
        // told never moves the one being called.
        std::vector<std::unique_ptr<Slot>> slots;
        std::uint64_t nextId = 1;
        std::size_t live = 0;
        int emitting = 0;
        bool gaps = false;

        void End(std::uint64_t id) override {
            for (auto& slot : slots) {
                if (slot->id == id && !slot->ended) {
                    Retire(*slot);
                    break;
                }
            }
            if (emitting == 0) Compact();
        }
        void Retire(Slot& slot) {
            slot.ended = true;
            --live;
            gaps = true;
        }
        // Frees ended slots; never while handlers are being told.
        void Compact() {
            if (!gaps || emitting > 0) return;
            gaps = false;
            std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return s->ended; });
        }
    };

    std::uint64_t Add(Handler handler, ObjectHandle owner, bool owned) {
        if (!state_) state_ = std::make_shared<State>();
        const std::uint64_t id = state_->nextId++;
        state_->slots.push_back(std::make_unique<Slot>(Slot{id, std::move(handler), owner, owned}));
        ++state_->live;
        return id;
    }

    std::shared_ptr<State> state_;  // made at the first subscription
};

}  // namespace engine
