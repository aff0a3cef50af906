/*
 * Builds an app-open ad around the shared full-screen core and shows it through that core.
 */
#include "services/primary/local/LocalOpeningAd.h"

#include <utility>

namespace services {

LocalOpeningAd::LocalOpeningAd(std::shared_ptr<LocalPrimaryShared> shared, std::string id, ScreenOrientation orientation,
                               engine::Clock::TimePoint loadTime)
    : core_(shared, *this, AdKind::AppOpen, std::move(id), shared->settings.showSeconds.appOpen),
      orientation_(orientation),
      loadTime_(loadTime) {}

// The empty callback marks a view that grants nothing.
void LocalOpeningAd::Show() { core_.Present({}); }

}  // namespace services
