#pragma once

#include <string>

#include "engine/core/Object.h"
#include "services/core/AdTypes.h"
#include "services/core/Signal.h"

namespace services {

// A loaded full-screen ad of the primary network. It shows once. Its events are raised
// on the frame loop while the handle lives and is not destroyed; dropping the handle
// (or Destroy) silences it, so a handler may safely use its owner.
class FullScreenAd : public engine::Object {
public:
    Signal<> OnAdFullScreenContentOpened;
    Signal<> OnAdFullScreenContentClosed;
    Signal<const AdError&> OnAdFullScreenContentFailed;
    Signal<const AdValue&> OnAdPaid;
    Signal<> OnAdImpressionRecorded;
    Signal<> OnAdClicked;

    virtual const std::string& adUnitId() const = 0;
    // Loaded, not shown yet and not destroyed.
    virtual bool CanShowAd() const = 0;

    // Releases the ad: it can no longer be shown and raises no more events.
    void Destroy() { destroyed_ = true; }
    bool isDestroyed() const { return destroyed_; }

private:
    bool destroyed_ = false;
};

}  // namespace services
