#include "services/second/local/LocalSecondShared.h"

#include <fmt/format.h>

namespace services {

bool LocalSecondShared::Draw(double rate) {
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    return random.value() < rate;
}

std::optional<std::pair<LoadError, std::string>> LocalSecondShared::DecideLoad(const std::string& placementId) {
    if (!context.reachability->IsReachable()) {
        return std::pair{LoadError::NO_CONNECTION, std::string("The internet is not reachable.")};
    }
    if (!Draw(settings.loadSuccessRate)) {
        return std::pair{LoadError::NO_FILL, fmt::format("No fill for placement '{}'.", placementId)};
    }
    return std::nullopt;
}

}  // namespace services
