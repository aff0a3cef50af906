#pragma once

#include <memory>

#include "engine/core/Journal.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "engine/util/MainThreadQueue.h"
#include "services/core/AdScreen.h"
#include "services/core/DisplayMetrics.h"
#include "services/core/Reachability.h"
#include "services/core/ServiceScheduler.h"

namespace services {

// What the local back-ends share with their host: the frame loop's queue, the timer,
// the internet, the screen, the wall clock and the debug log. The clock and the log are
// used on the main thread only. The host owns the timer: the timer's waiting tasks hold
// the back-ends' state, so the state must not hold the timer back. Once the host has
// dropped it, requests are quietly dropped too.
struct LocalServiceContext {
    engine::MainThreadQueue& mainThread;
    std::weak_ptr<ServiceScheduler> scheduler;
    std::shared_ptr<Reachability> reachability;
    std::shared_ptr<DisplayMetrics> display;
    std::shared_ptr<AdScreen> screen;
    engine::Clock& clock;
    engine::Log& log;
    engine::Journal* journal = nullptr;  // where requests, shows and closes are reported; none in bare tests

    // A journal entry whose fields `fill` adds, made only when someone listens.
    template <typename Fill>
    void Report(engine::JournalKind kind, Fill&& fill) const {
        if (journal) journal->Record(kind, std::forward<Fill>(fill));
    }

    void After(double seconds, ServiceScheduler::Task task) const {
        if (auto timer = scheduler.lock()) timer->After(seconds, std::move(task));
    }
    double now() const {
        auto timer = scheduler.lock();
        return timer ? timer->now() : 0;
    }
};

}  // namespace services
