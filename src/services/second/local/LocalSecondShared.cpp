#include "services/second/local/LocalSecondShared.h"

#include <fmt/format.h>

namespace services {

bool LocalSecondShared::Draw(double rate) {
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    return random.value() < rate;
}

std::optional<std::pair<PlacementLoadError, std::string>> LocalSecondShared::DecideLoad(const std::string& placementId) {
    if (!context.reachability->IsReachable()) {
        return std::pair{PlacementLoadError::Offline, std::string("The internet is not reachable.")};
    }
    if (!Draw(settings.loadSuccessRate)) {
        return std::pair{PlacementLoadError::NoFill, fmt::format("No fill for placement '{}'.", placementId)};
    }
    return std::nullopt;
}

}  // namespace services
