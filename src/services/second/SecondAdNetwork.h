#pragma once

#include <string>

#include "services/core/ListenerRef.h"
#include "services/second/SecondAdListeners.h"
#include "services/second/SecondNetworkBanner.h"

namespace services {

// The second ad network: full-screen placements (interstitial and rewarded videos) that
// load and show by name, and a banner. A placement shows once per load.
class SecondAdNetwork {
public:
    virtual ~SecondAdNetwork() = default;

    virtual void Start(const std::string& gameId, bool testMode, ListenerRef<SecondStartListener> listener) = 0;
    // A load asked for before initialisation has finished waits for it.
    virtual void Load(const std::string& placementId, ListenerRef<SecondLoadListener> listener) = 0;
    // A null listener is allowed: the view happens, nobody hears how it ended.
    virtual void Show(const std::string& placementId, ListenerRef<SecondShowListener> listener) = 0;

    virtual bool started() const = 0;
    virtual bool supported() const = 0;
    virtual bool testMode() const = 0;
    virtual SecondNetworkBanner& Banner() = 0;
};

}  // namespace services
