#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from other threads (ad networks, remote configuration, loaders) to the
// frame loop. This is the one lock in the program; game code never sees it.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs everything posted before the call, in order; work posted meanwhile waits a frame.
    std::size_t Drain();
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
