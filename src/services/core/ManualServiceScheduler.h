#pragma once

#include <queue>
#include <vector>

#include "services/core/ServiceScheduler.h"

namespace services {

// Virtual time that someone advances by hand: tests, and the frame-driven timing in
// which the back-ends count the engine's unscaled frame time so that a headless run
// repeats exactly. Single-threaded: schedule and advance from the same thread.
class ManualServiceScheduler final : public ServiceScheduler {
public:
    explicit ManualServiceScheduler(engine::MainThreadQueue& mainThread) : ServiceScheduler(mainThread) {}

    double now() const override { return now_; }
    // Moves the clock on and posts every task that has come due, in order.
    void Advance(double seconds);
    std::size_t waiting() const { return waiting_.size(); }
    // When the next waiting task is due; now() when none waits.
    double nextDue() const { return waiting_.empty() ? now_ : waiting_.top().due; }

private:
    void Schedule(double seconds, Task task) override;
    void OnStop() override { waiting_ = {}; }

    double now_ = 0;
    std::uint64_t sequence_ = 0;
    std::priority_queue<ScheduledTask, std::vector<ScheduledTask>, LaterTaskFirst> waiting_;
};

}  // namespace services
