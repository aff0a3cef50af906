#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/config/ServicesConfig.h"
#include "services/core/LocalServiceContext.h"
#include "services/second/SecondAdNetwork.h"
#include "services/second/local/LocalSecondNetworkBanner.h"
#include "services/second/local/LocalSecondShared.h"

namespace services {

// The second network simulated on this machine. Initialisation takes its time and
// fails for an empty game id, without internet, or where the network is
// configured as unsupported. Loads take their time and succeed with the configured
// (seeded) probability; a view lasts its show time and completes or is skipped as
// configured (or when the player closes it early). In test mode its ads are test ads:
// marked so on screen and always filled. The settings' failure rates make a start, a
// load or a show of a kind fail on purpose.
class LocalSecondAdNetwork final : public SecondAdNetwork {
public:
    LocalSecondAdNetwork(LocalServiceContext context, SecondNetworkSettings settings, std::uint64_t seed);

    void Start(const std::string& gameId, bool testMode, ListenerRef<SecondStartListener> listener) override;
    void Load(const std::string& placementId, ListenerRef<SecondLoadListener> listener) override;
    void Show(const std::string& placementId, ListenerRef<SecondShowListener> listener) override;

    bool started() const override { return shared_->init == LocalSecondShared::Init::Ready; }
    bool supported() const override { return shared_->settings.supported; }
    // From now on, for scripted runs: requests fail at the given rates.
    void SetFailureRates(const FailureRates& rates) { shared_->settings.failureRates = rates; }
    bool testMode() const override { return shared_->testMode; }
    SecondNetworkBanner& Banner() override { return banner_; }
    // Whether a placement has an ad ready to show.
    bool isReady(const std::string& placementId) const;

private:
    using Shared = LocalSecondShared;
    static void FinishStart(const std::shared_ptr<Shared>& shared, std::optional<std::pair<StartError, std::string>> failure);
    static void StartLoad(const std::shared_ptr<Shared>& shared, const std::string& placementId,
                          ListenerRef<SecondLoadListener> listener);
    static void FinishLoad(const std::shared_ptr<Shared>& shared, const std::string& placementId,
                           std::optional<std::pair<PlacementLoadError, std::string>> error);
    static void FailLoad(const std::shared_ptr<Shared>& shared, const std::string& placementId,
                         ListenerRef<SecondLoadListener> listener, PlacementLoadError error, std::string message);
    void FailShow(const std::string& placementId, ListenerRef<SecondShowListener> listener, PlacementShowError error,
                  std::string message);
    std::optional<std::pair<StartError, std::string>> DecideStart(const std::string& gameId);

    std::shared_ptr<Shared> shared_;
    LocalSecondNetworkBanner banner_;
};

}  // namespace services
