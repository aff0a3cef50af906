#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// One handler's place on a Signal. It ends when dropped (or replaced), when End is called,
// or when the signal goes; ending twice, or after the signal went, does nothing.
class [[nodiscard]] Subscription {
public:
    // What a subscription ends on: a signal's list of handlers.
    class Source {
    public:
        virtual ~Source() = default;
        virtual void End(std::uint64_t id) = 0;
    };

    Subscription() = default;
    Subscription(std::weak_ptr<Source> source, std::uint64_t id) : source_(std::move(source)), id_(id) {}
    Subscription(Subscription&& other) noexcept : source_(std::move(other.source_)), id_(other.id_) { other.id_ = 0; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            End();
            source_ = std::move(other.source_);
            id_ = other.id_;
            other.id_ = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { End(); }

    void End();
    // Subscribed, as far as this handle knows (the signal may have gone since).
    bool active() const { return id_ != 0; }

private:
    std::weak_ptr<Source> source_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
