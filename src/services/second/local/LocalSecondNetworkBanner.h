/*
 * Declares a banner that shares the network's state and shows an item only while it is both wanted
 * and loaded. Loads end through timers, which the last members guard against late answers.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/second/SecondNetworkBanner.h"
#include "services/second/local/LocalSecondShared.h"

namespace services {

// The local second network's banner: a 320 x 50 unit strip on the ad screen.
class LocalSecondNetworkBanner final : public SecondNetworkBanner {
public:
    explicit LocalSecondNetworkBanner(std::shared_ptr<LocalSecondShared> shared);
    ~LocalSecondNetworkBanner() override;

    void SetPosition(SecondBannerPlace position) override;
    void Show(const std::string& placementId) override;
    void Hide(bool destroy) override;
    bool loaded() const override { return loaded_; }
    bool showing() const override { return screenItem_ != 0; }
    SecondBannerPlace position() const { return position_; }

private:
    void FinishLoad(std::uint64_t load, std::optional<std::pair<PlacementLoadError, std::string>> error);
    void RefreshScreen();

    std::shared_ptr<LocalSecondShared> shared_;
    // Its value is not read; timers hold it weakly to learn whether the banner still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    SecondBannerPlace position_ = SecondBannerPlace::BottomCentre;
    std::string placementId_;
    bool loaded_ = false;
    bool wanted_ = false;
    // Number of the newest load; Hide with destroy raises it too, making older answers stale.
    std::uint64_t loads_ = 0;
    // Zero while nothing is on screen, so showing() is false during a load.
    int screenItem_ = 0;
};

}  // namespace services
