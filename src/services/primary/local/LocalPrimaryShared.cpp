#include "services/primary/local/LocalPrimaryShared.h"

#include <cmath>

#include <fmt/format.h>

#include "services/core/AdIds.h"

namespace services {

bool LocalPrimaryShared::Draw(double rate) {
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    return random.value() < rate;
}

std::optional<AdError> LocalPrimaryShared::DecideLoad(const std::string& adUnitId) {
    if (!IsWellFormedAdUnitId(adUnitId)) {
        return AdError{AdErrorCode::InvalidRequest, fmt::format("Invalid ad unit id '{}'.", adUnitId)};
    }
    if (!context.reachability->IsReachable()) {
        return AdError{AdErrorCode::NetworkError, "Network error: the internet is not reachable."};
    }
    if (!Draw(settings.loadSuccessRate)) return AdError{AdErrorCode::NoFill, "No fill."};
    return std::nullopt;
}

std::optional<AdError> LocalPrimaryShared::DecideBannerLoad(const std::string& adUnitId, AdSize size) {
    if (size.width <= 0 || size.height <= 0) {
        return AdError{AdErrorCode::InvalidRequest, fmt::format("Invalid banner size {}x{}.", size.width, size.height)};
    }
    return DecideLoad(adUnitId);
}

float LocalPrimaryShared::Pixels(int units) const {
    return std::round(static_cast<float>(units) * context.display->Current().density());
}

}  // namespace services
