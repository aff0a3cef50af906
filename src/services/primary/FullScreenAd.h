#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "services/core/AdTypes.h"

namespace services {

// A loaded full-screen ad of the primary network. It shows once. Its events are raised
// on the frame loop while the handle lives and is not destroyed; dropping the handle
// (or Destroy) silences it, so a handler may safely use its owner.
class FullScreenAd : public engine::Object {
public:
    engine::Signal<> Shown;
    engine::Signal<> Closed;
    engine::Signal<const AdFailure&> ShowFailed;
    engine::Signal<const Revenue&> Paid;
    engine::Signal<> Impression;
    engine::Signal<> Clicked;

    virtual const std::string& id() const = 0;
    // Loaded, not shown yet and not destroyed.
    virtual bool ready() const = 0;

    // Releases the ad: it can no longer be shown and raises no more events.
    void Destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }

private:
    bool destroyed_ = false;
};

}  // namespace services
