#include "services/core/ManualServiceScheduler.h"

namespace services {

namespace {
// Frame deltas are floats; sixty of 1/60 must still reach a one-second delay.
constexpr double kDueTolerance = 1e-6;
}  // namespace

void ManualServiceScheduler::Advance(double seconds) {
    if (seconds > 0) now_ += seconds;
    while (!waiting_.empty() && waiting_.top().due <= now_ + kDueTolerance) {
        Task task = std::move(const_cast<ScheduledTask&>(waiting_.top()).task);
        waiting_.pop();
        Deliver(std::move(task));
    }
}

void ManualServiceScheduler::Schedule(double seconds, Task task) {
    waiting_.push({now_ + seconds, ++sequence_, std::move(task)});
}

}  // namespace services
