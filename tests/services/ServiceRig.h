#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "engine/util/MainThreadQueue.h"
#include "services/core/AdScreen.h"
#include "services/core/DisplayMetrics.h"
#include "services/core/LocalServiceContext.h"
#include "services/core/ManualServiceScheduler.h"
#include "services/core/Reachability.h"
#include "support/TempFolder.h"

namespace services::testing {

// The host of a local back-end with every clock in the test's hands: virtual service
// time, a standing wall clock, a switchable internet and a 1280 x 720 screen at 320 dpi.
struct ServiceRig {
    engine::MainThreadQueue queue;
    std::shared_ptr<ManualServiceScheduler> scheduler = std::make_shared<ManualServiceScheduler>(queue);
    std::shared_ptr<FixedReachability> internet = std::make_shared<FixedReachability>(true);
    std::shared_ptr<FixedDisplayMetrics> display = std::make_shared<FixedDisplayMetrics>(DisplayInfo{1280, 720, 320});
    std::shared_ptr<AdScreen> screen = std::make_shared<AdScreen>([s = scheduler.get()] { return s->now(); });
    engine::ManualClock clock{std::chrono::sys_days{std::chrono::year{2024} / 1 / 1}};
    engine::Log log;

    LocalServiceContext context() { return {queue, scheduler, internet, display, screen, clock, log}; }

    // Moves service time on and lets the frame loop run what has arrived, including
    // answers that those answers post at once.
    void Run(double seconds) {
        scheduler->Advance(seconds);
        for (int i = 0; i < 100 && queue.pending() > 0; ++i) {
            queue.Drain();
            scheduler->Advance(0);
        }
    }
    void Settle() { Run(0); }
};

// A fresh folder per test, removed afterwards.
using TempDir = testing_support::TempFolder;

}  // namespace services::testing
