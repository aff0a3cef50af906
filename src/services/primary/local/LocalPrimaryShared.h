#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/util/Random.h"
#include "services/config/ServicesConfig.h"
#include "services/core/AdTypes.h"
#include "services/core/LocalServiceContext.h"
#include "services/primary/BannerSize.h"

namespace services {

// The local primary network's state that its ads share with it: an ad handle may
// outlive the network that loaded it. Main thread only.
struct LocalPrimaryShared {
    LocalPrimaryShared(LocalServiceContext context, PrimaryNetworkSettings settings, std::uint64_t seed)
        : context(std::move(context)), settings(std::move(settings)), random(seed) {}

    LocalServiceContext context;
    PrimaryNetworkSettings settings;
    engine::Random random;
    bool initialized = false;
    bool startFailed = false;  // the last start failed and none has succeeded since

    // Decided when the request is made: why the load will fail, or nothing.
    std::optional<AdFailure> DecideLoad(const std::string& id, AdKind kind);
    // Whether a failure set in the settings strikes this time (a draw only when in doubt).
    bool InjectedFailure(double rate) { return random.Chance(rate); }
    std::optional<AdFailure> DecideBannerLoad(const std::string& id, BannerSize size);
    float Pixels(int units) const;
    double now() const { return context.now(); }
};

}  // namespace services
