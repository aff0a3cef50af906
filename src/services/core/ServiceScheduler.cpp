/*
 * Sends each task to the frame loop, directly or through the derived class's timer, and silences
 * queued ones after Stop.
 */
#include "services/core/ServiceScheduler.h"

namespace services {

void ServiceScheduler::After(double seconds, Task task) {
    if (stopped()) return;
    if (seconds <= 0) {
        Deliver(std::move(task));
        return;
    }
    Schedule(seconds, std::move(task));
}

void ServiceScheduler::Stop() {
    // The exchange makes a second Stop return here, so OnStop runs once.
    if (stopped_.exchange(true)) return;
    live_->store(false);
    OnStop();
}

void ServiceScheduler::Deliver(Task task) {
    if (stopped()) return;
    mainThread_.Post([live = live_, task = std::move(task)] {
        if (live->load()) task();
    });
}

}  // namespace services
