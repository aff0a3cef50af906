/*
 * Runs one thread that sleeps until the earliest deadline and then delivers that task; scheduling,
 * stopping and the thread share the queue and quit flag under one mutex.
 */
#include "services/core/WorkerServiceScheduler.h"

namespace services {

WorkerServiceScheduler::WorkerServiceScheduler(engine::MainThreadQueue& mainThread)
    : ServiceScheduler(mainThread), worker_([this] { Run(); }) {}

// Stop has to run here: the base destructor could no longer reach this OnStop, and destroying a
// joinable std::thread terminates the program.
WorkerServiceScheduler::~WorkerServiceScheduler() { Stop(); }

double WorkerServiceScheduler::now() const { return std::chrono::duration<double>(SteadyClock::now() - start_).count(); }

void WorkerServiceScheduler::Schedule(double seconds, Task task) {
    {
        std::lock_guard lock(mutex_);
        if (quit_) return;
        waiting_.push({now() + seconds, ++sequence_, std::move(task)});
    }
    wake_.notify_one();
}

void WorkerServiceScheduler::OnStop() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        waiting_ = {};
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void WorkerServiceScheduler::Run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (waiting_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const double due = waiting_.top().due;
        if (due > now()) {
            // Waking proves nothing, so the loop looks again: if a task due at 2 s arrives while 5
            // s is awaited, the notify makes 2 s the new target.
            wake_.wait_until(lock,
                             start_ + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(due)));
            continue;
        }
        Task task = std::move(const_cast<ScheduledTask&>(waiting_.top()).task);
        waiting_.pop();
        // Posting takes the frame queue's lock; never hold ours across it.
        lock.unlock();
        Deliver(std::move(task));
        lock.lock();
    }
}

}  // namespace services
