#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/util/MainThreadQueue.h"

namespace services {

// The timer of the local back-ends. A task waits for its delay on the scheduler's own
// clock and is then posted to the frame loop's queue, so every answer of a network
// reaches game code on the main thread, at the start of a frame, never in the middle of
// one. Tasks due at the same moment are delivered in the order they were scheduled.
class ServiceScheduler {
public:
    using Task = std::function<void()>;

    explicit ServiceScheduler(engine::MainThreadQueue& mainThread) : mainThread_(mainThread) {}
    virtual ~ServiceScheduler() = default;
    ServiceScheduler(const ServiceScheduler&) = delete;
    ServiceScheduler& operator=(const ServiceScheduler&) = delete;

    // Hands `task` to the frame loop once `seconds` have passed; at once for 0 or less.
    void After(double seconds, Task task);
    // Seconds on the scheduler's clock since it started.
    virtual double now() const = 0;
    // Drops every waiting task, every later one, and those already handed to the frame
    // loop but not yet run there: a back-end that is gone never answers. For shutdown.
    void Stop();
    bool stopped() const { return stopped_.load(); }

protected:
    virtual void Schedule(double seconds, Task task) = 0;
    virtual void OnStop() {}
    void Deliver(Task task);

private:
    engine::MainThreadQueue& mainThread_;
    std::atomic<bool> stopped_{false};
    // Shared with every posted task, which outlives this scheduler in the frame queue.
    std::shared_ptr<std::atomic<bool>> live_ = std::make_shared<std::atomic<bool>>(true);
};

// Orders waiting tasks: earliest first, then first scheduled first.
struct ScheduledTask {
    double due;
    std::uint64_t sequence;
    ServiceScheduler::Task task;
};
struct LaterTaskFirst {
    bool operator()(const ScheduledTask& a, const ScheduledTask& b) const {
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
};

}  // namespace services
