/*
 * Keeps at most one banner item on the ad screen, matching whether a banner is wanted and whether
 * one is loaded. Show marks it wanted and, for a placement not yet loaded, starts a timed load;
 * FinishLoad marks it loaded; Hide withdraws the wish. RefreshScreen turns these flags into
 * adding, updating or removing the item. Loads are numbered, so only the latest one can take
 * effect.
 */
#include "services/second/local/LocalSecondNetworkBanner.h"

#include <cmath>

#include <fmt/format.h>

namespace services {

namespace {

constexpr int kBannerWidthUnits = 320;
constexpr int kBannerHeightUnits = 50;

BannerPlace ToAdPosition(SecondBannerPlace position) {
    switch (position) {
        case SecondBannerPlace::TopLeft:
            return BannerPlace::TopLeft;
        case SecondBannerPlace::TopCentre:
            return BannerPlace::Top;
        case SecondBannerPlace::TopRight:
            return BannerPlace::TopRight;
        case SecondBannerPlace::BottomLeft:
            return BannerPlace::BottomLeft;
        case SecondBannerPlace::BottomCentre:
            return BannerPlace::Bottom;
        case SecondBannerPlace::BottomRight:
            return BannerPlace::BottomRight;
        case SecondBannerPlace::Centre:
            return BannerPlace::Centre;
    }
    return BannerPlace::Bottom;
}

}  // namespace

LocalSecondNetworkBanner::LocalSecondNetworkBanner(std::shared_ptr<LocalSecondShared> shared) : shared_(std::move(shared)) {}

LocalSecondNetworkBanner::~LocalSecondNetworkBanner() {
    if (screenItem_ != 0) shared_->context.screen->Remove(screenItem_);
}

void LocalSecondNetworkBanner::SetPosition(SecondBannerPlace position) {
    position_ = position;
    RefreshScreen();
}

void LocalSecondNetworkBanner::Show(const std::string& placementId) {
    wanted_ = true;
    // Asking again for a placement that is still loading does not stop here: it starts a new load,
    // and the earlier answer is dropped.
    if (loaded_ && placementId == placementId_) {
        RefreshScreen();
        return;
    }
    placementId_ = placementId;
    loaded_ = false;
    // With loaded_ just cleared, this takes the previous placement's banner off the screen while
    // the new one loads.
    RefreshScreen();
    std::optional<std::pair<PlacementLoadError, std::string>> error;
    if (placementId.empty()) {
        error = std::pair{PlacementLoadError::BadArgument, std::string("The banner placement is empty.")};
    } else if (shared_->init != LocalSecondShared::Init::Ready) {
        error = std::pair{PlacementLoadError::NotStarted, std::string("The network is not initialised.")};
    } else {
        error = shared_->DecideLoad(placementId, AdKind::Banner);
    }
    const std::uint64_t load = ++loads_;
    // The lambda uses this, so it first checks alive_, which goes away with the banner.
    shared_->context.After(shared_->settings.loadSeconds, [this, alive = std::weak_ptr<bool>(alive_), load, error] {
        if (alive.lock()) FinishLoad(load, error);
    });
}

void LocalSecondNetworkBanner::FinishLoad(std::uint64_t load, std::optional<std::pair<PlacementLoadError, std::string>> error) {
    // If load 1 is in flight when Show asks for another placement, loads_ becomes 2 and the answer
    // to load 1 ends here.
    if (load != loads_) return;
    if (error) {
        // The banner has no listener; its failures go to the debug log.
        shared_->context.log.Warning(fmt::format("Second network banner '{}' failed to load: [{}] {}", placementId_,
                                                 ToString(error->first), error->second));
        // wanted_ stays true but nothing retries; the next Show starts another load.
        return;
    }
    loaded_ = true;
    RefreshScreen();
}

void LocalSecondNetworkBanner::Hide(bool destroy) {
    wanted_ = false;
    if (destroy) {
        loaded_ = false;
        ++loads_;  // a load still in flight is no longer wanted
    }
    // Without destroy, a load in flight still finishes and sets loaded_, but the banner stays off
    // screen until Show asks for it.
    RefreshScreen();
}

void LocalSecondNetworkBanner::RefreshScreen() {
    AdScreen& screen = *shared_->context.screen;
    if (!(wanted_ && loaded_)) {
        if (screenItem_ != 0) screen.Remove(screenItem_);
        screenItem_ = 0;
        return;
    }
    const float density = shared_->context.display->Current().density();
    AdScreenItem item;
    item.id = screenItem_;
    item.network = "second";
    item.format = AdKind::Banner;
    item.unit = placementId_;
    item.test = shared_->testMode;
    item.position = ToAdPosition(position_);
    // Rounded to whole pixels: at density 2.625 the banner is 840 wide and 131 high, from 131.25.
    item.widthPixels = std::round(kBannerWidthUnits * density);
    item.heightPixels = std::round(kBannerHeightUnits * density);
    item.shownAt = shared_->now();
    // When Update returns false, the banner is added anew and its new id kept.
    if (screenItem_ != 0 && screen.Update(item)) return;
    screenItem_ = screen.Add(item);
}

}  // namespace services
