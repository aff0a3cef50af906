#pragma once

#include "engine/util/Clock.h"
#include "services/primary/FullScreenAd.h"

namespace services {

// Shown when the application comes back to the foreground. The network does not expire
// it; its owner compares loadTime() with the clock.
class OpeningAd : public FullScreenAd {
public:
    virtual void Show() = 0;
    virtual engine::Clock::TimePoint loadTime() const = 0;
    virtual ScreenOrientation orientation() const = 0;
};

}  // namespace services
