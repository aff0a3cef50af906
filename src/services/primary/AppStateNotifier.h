#pragma once

#include <memory>

#include "engine/util/MainThreadQueue.h"
#include "services/core/Signal.h"

namespace services {

enum class AppState { Foreground, Background };

// The application going to the background and coming back, as the primary network
// reports it. The platform calls Notify from whatever thread sees the change;
// subscribers hear it on the frame loop.
class AppStateNotifier : public std::enable_shared_from_this<AppStateNotifier> {
public:
    explicit AppStateNotifier(engine::MainThreadQueue& mainThread) : mainThread_(mainThread) {}

    Signal<AppState> OnAppStateChanged;

    void Notify(AppState state);

private:
    engine::MainThreadQueue& mainThread_;
};

}  // namespace services
