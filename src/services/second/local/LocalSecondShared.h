#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Random.h"
#include "services/config/ServicesConfig.h"
#include "services/core/ListenerRef.h"
#include "services/core/LocalServiceContext.h"
#include "services/second/SecondAdListeners.h"

namespace services {

// The local second network's state, shared with its banner and with the timed answers
// in flight. Main thread only.
struct LocalSecondShared {
    enum class Init { NotStarted, Starting, Ready, Failed };
    enum class LoadState { Idle, Loading, Ready };

    struct Placement {
        LoadState state = LoadState::Idle;
        std::vector<ListenerRef<SecondLoadListener>> waiting;  // hear the current load
    };
    struct PendingLoad {
        std::string placementId;
        ListenerRef<SecondLoadListener> listener;
    };

    LocalSecondShared(LocalServiceContext context, SecondNetworkSettings settings, std::uint64_t seed)
        : context(std::move(context)), settings(settings), random(seed) {}

    LocalServiceContext context;
    SecondNetworkSettings settings;
    engine::Random random;

    Init init = Init::NotStarted;
    bool testMode = false;
    std::vector<ListenerRef<SecondStartListener>> initListeners;
    std::vector<PendingLoad> loadsBeforeInit;
    std::map<std::string, Placement> placements;

    // Why a load asked for now will fail, or nothing. Test ads always fill; a failure set
    // in the settings strikes all the same.
    std::optional<std::pair<PlacementLoadError, std::string>> DecideLoad(const std::string& placementId, AdKind kind);
    // Whether a failure set in the settings strikes this time (a draw only when in doubt).
    bool InjectedFailure(double rate) { return random.Chance(rate); }
    double now() const { return context.now(); }
};

}  // namespace services
