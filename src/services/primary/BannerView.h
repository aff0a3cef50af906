#pragma once

#include <string>

#include "engine/core/Object.h"
#include "services/core/AdTypes.h"
#include "services/core/Signal.h"
#include "services/primary/AdSize.h"

namespace services {

// A banner of the primary network. It appears once loaded, unless hidden, and stays
// until hidden or destroyed; dropping the handle removes it too. Events arrive on the
// frame loop while the handle lives and is not destroyed.
class BannerView : public engine::Object {
public:
    Signal<> OnBannerAdLoaded;
    Signal<const AdError&> OnBannerAdLoadFailed;
    Signal<> OnAdFullScreenContentOpened;  // the landing page of a click
    Signal<> OnAdFullScreenContentClosed;
    Signal<> OnAdClicked;
    Signal<> OnAdImpressionRecorded;
    Signal<const AdValue&> OnAdPaid;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual void SetPosition(AdPosition position) = 0;

    virtual const std::string& adUnitId() const = 0;
    // The size in density units, full width resolved.
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;
    virtual bool isLoaded() const = 0;
    virtual bool isDestroyed() const = 0;
    // The size on this screen.
    virtual float GetWidthInPixels() const = 0;
    virtual float GetHeightInPixels() const = 0;
};

}  // namespace services
