#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "services/core/AdTypes.h"
#include "services/primary/BannerSize.h"

namespace services {

// A banner of the primary network. It appears once loaded, unless hidden, and stays
// until hidden or destroyed; dropping the handle removes it too. Events arrive on the
// frame loop while the handle lives and is not destroyed.
class Banner : public engine::Object {
public:
    engine::Signal<> Loaded;
    engine::Signal<const AdFailure&> LoadFailed;
    engine::Signal<> Shown;  // the landing page of a click
    engine::Signal<> Closed;
    engine::Signal<> Clicked;
    engine::Signal<> Impression;
    engine::Signal<const Revenue&> Paid;

    virtual void LoadAd(const LoadOptions& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual void SetPosition(BannerPlace position) = 0;

    virtual const std::string& id() const = 0;
    // The size in density units, full width resolved.
    virtual BannerSize size() const = 0;
    virtual BannerPlace position() const = 0;
    virtual bool loaded() const = 0;
    virtual bool destroyed() const = 0;
    // The size on this screen.
    virtual float widthPixels() const = 0;
    virtual float heightPixels() const = 0;
};

}  // namespace services
