#pragma once

#include <atomic>
#include <functional>
#include <utility>

namespace services {

// Whether the device can reach the internet right now. The ad networks and the remote
// configuration ask it when a request starts; the ads facade asks it too.
class Reachability {
public:
    virtual ~Reachability() = default;
    virtual bool IsReachable() const = 0;
};

// A switch: tests, and the command line's forced online/offline.
class FixedReachability final : public Reachability {
public:
    explicit FixedReachability(bool reachable = true) : reachable_(reachable) {}
    bool IsReachable() const override { return reachable_.load(); }
    void Set(bool reachable) { reachable_.store(reachable); }

private:
    std::atomic<bool> reachable_;
};

// Adapts the platform's own query.
class FunctionReachability final : public Reachability {
public:
    explicit FunctionReachability(std::function<bool()> query) : query_(std::move(query)) {}
    bool IsReachable() const override { return query_ ? query_() : false; }

private:
    std::function<bool()> query_;
};

}  // namespace services
