#pragma once

#include <memory>

#include "engine/core/Signal.h"
#include "engine/util/MainThreadQueue.h"

namespace services {

enum class AppState { Foregrounded, Backgrounded };

// The application going to the background and coming back, as the primary network
// reports it. The platform calls Notify from whatever thread sees the change;
// subscribers hear it on the frame loop.
class AppLifecycle : public std::enable_shared_from_this<AppLifecycle> {
public:
    explicit AppLifecycle(engine::MainThreadQueue& mainThread) : mainThread_(mainThread) {}

    engine::Signal<AppState> Changed;

    void Notify(AppState state);

private:
    engine::MainThreadQueue& mainThread_;
};

}  // namespace services
