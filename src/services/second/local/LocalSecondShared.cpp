/*
 * Decides how a full-screen or banner load will end, before its timer is set. The first check that
 * fails gives the reason, so being offline hides the random failures and takes no draw.
 */
#include "services/second/local/LocalSecondShared.h"

#include <fmt/format.h>

namespace services {

std::optional<std::pair<PlacementLoadError, std::string>> LocalSecondShared::DecideLoad(const std::string& placementId,
                                                                                        AdKind kind) {
    if (!context.reachability->IsReachable()) {
        return std::pair{PlacementLoadError::Offline, std::string("The internet is not reachable.")};
    }
    if (InjectedFailure(settings.failureRates.load.Of(kind))) {
        return std::pair{PlacementLoadError::Internal,
                         fmt::format("Internal error (second.failureRates.load.{}).", AdKindRates::Key(kind))};
    }
    // In test mode the fill chance is not even drawn, because && stops at the first false operand.
    if (!testMode && !random.Chance(settings.loadSuccessRate)) {
        return std::pair{PlacementLoadError::NoFill, fmt::format("No fill for placement '{}'.", placementId)};
    }
    return std::nullopt;
}

}  // namespace services
