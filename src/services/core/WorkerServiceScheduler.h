#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "services/core/ServiceScheduler.h"

namespace services {

// Real time: one worker thread sleeps until the next task is due and posts it to the
// frame loop, as a network's own thread would deliver its answers.
class WorkerServiceScheduler final : public ServiceScheduler {
public:
    explicit WorkerServiceScheduler(engine::MainThreadQueue& mainThread);
    ~WorkerServiceScheduler() override;

    double now() const override;

private:
    using SteadyClock = std::chrono::steady_clock;

    void Schedule(double seconds, Task task) override;
    void OnStop() override;
    void Run();

    const SteadyClock::time_point start_ = SteadyClock::now();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<ScheduledTask, std::vector<ScheduledTask>, LaterTaskFirst> waiting_;
    std::uint64_t sequence_ = 0;
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace services
