/*
 * Decides whether a load fails, and converts banner units to pixels. Certain refusals come first
 * and return before any chance is drawn, so they leave the random sequence alone.
 */
#include "services/primary/local/LocalPrimaryShared.h"

#include <cmath>

#include <fmt/format.h>

namespace services {

std::optional<AdFailure> LocalPrimaryShared::DecideLoad(const std::string& id, AdKind kind) {
    if (id.empty()) {
        return AdFailure{FailureReason::BadRequest, "No ad id: the request names no ad."};
    }
    if (startFailed) {
        return AdFailure{FailureReason::Internal, "The network failed to initialise; start it again."};
    }
    if (!context.reachability->IsReachable()) {
        return AdFailure{FailureReason::Offline, "Network error: the internet is not reachable."};
    }
    if (InjectedFailure(settings.failureRates.load.Of(kind))) {
        return AdFailure{FailureReason::Internal,
                         fmt::format("Internal error (primary.failureRates.load.{}).", AdKindRates::Key(kind))};
    }
    // Reached only if no injected failure struck, so the success rate applies to the remaining
    // loads.
    if (!random.Chance(settings.loadSuccessRate)) return AdFailure{FailureReason::NoFill, "No fill."};
    return std::nullopt;
}

// The size is checked before the id, so a bad size is reported even when the id is empty too.
std::optional<AdFailure> LocalPrimaryShared::DecideBannerLoad(const std::string& id, BannerSize size) {
    if (size.width <= 0 || size.height <= 0) {
        return AdFailure{FailureReason::BadRequest, fmt::format("Invalid banner size {}x{}.", size.width, size.height)};
    }
    return DecideLoad(id, AdKind::Banner);
}

// Rounds to whole pixels: 50 units at density 2.625 are 131.25, giving 131.
float LocalPrimaryShared::Pixels(int units) const {
    return std::round(static_cast<float>(units) * context.display->Current().density());
}

}  // namespace services
