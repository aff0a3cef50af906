#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace services {

// A multicast event: the ad networks' "subscribe a handler" points. Handlers may
// subscribe or unsubscribe while the event is being raised; the change counts from
// the next raise.
template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Subscription = std::uint64_t;

    Subscription Subscribe(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void Unsubscribe(Subscription id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    void Emit(Args... args) const {
        const std::vector<Entry> batch = handlers_;
        for (const Entry& e : batch) e.handler(args...);
    }

private:
    struct Entry {
        Subscription id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Subscription lastId_ = 0;
};

}  // namespace services
