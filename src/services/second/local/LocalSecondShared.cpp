#include "services/second/local/LocalSecondShared.h"

#include <fmt/format.h>

namespace services {

std::optional<std::pair<PlacementLoadError, std::string>> LocalSecondShared::DecideLoad(const std::string& placementId) {
    if (!context.reachability->IsReachable()) {
        return std::pair{PlacementLoadError::Offline, std::string("The internet is not reachable.")};
    }
    if (!random.Chance(settings.loadSuccessRate)) {
        return std::pair{PlacementLoadError::NoFill, fmt::format("No fill for placement '{}'.", placementId)};
    }
    return std::nullopt;
}

}  // namespace services
