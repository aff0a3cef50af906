/*
 * Builds an app-open ad on the common full-screen core and presents it with an empty reward
 * callback, so a view watched to the end is reported as completed.
 */
#include "services/primary/local/LocalAppOpenAd.h"

#include <utility>

namespace services {

LocalAppOpenAd::LocalAppOpenAd(std::shared_ptr<LocalPrimaryShared> shared, std::string id, ScreenOrientation orientation,
                               engine::Clock::TimePoint loadTime)
    : core_(shared, *this, AdKind::AppOpen, std::move(id), shared->settings.showSeconds.appOpen),
      orientation_(orientation),
      loadTime_(loadTime) {}

void LocalAppOpenAd::Show() { core_.Present({}); }

}  // namespace services
