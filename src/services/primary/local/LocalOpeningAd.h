/*
 * Adapts the full-screen core to the app-open interface and adds the orientation and load time
 * given by the loader.
 */
#pragma once

#include <memory>
#include <string>

#include "services/primary/OpeningAd.h"
#include "services/primary/local/LocalFullScreenCore.h"

namespace services {

class LocalOpeningAd final : public OpeningAd {
public:
    LocalOpeningAd(std::shared_ptr<LocalPrimaryShared> shared, std::string id, ScreenOrientation orientation,
                   engine::Clock::TimePoint loadTime);

    const std::string& id() const override { return core_.id(); }
    bool ready() const override { return core_.CanShow(); }
    void Show() override;
    engine::Clock::TimePoint loadTime() const override { return loadTime_; }
    ScreenOrientation orientation() const override { return orientation_; }

private:
    // Holds a reference to this ad as its owner, so the ad must stay at one address.
    LocalFullScreenCore core_;
    ScreenOrientation orientation_;
    engine::Clock::TimePoint loadTime_;
};

}  // namespace services
