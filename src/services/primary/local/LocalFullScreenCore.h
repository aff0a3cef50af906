#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/primary/FullScreenAd.h"
#include "services/primary/local/LocalPrimaryShared.h"

namespace services {

// Showing one local full-screen ad: it goes on the ad screen, reports opened,
// impression and paid, stays for its show time (or until the player closes it) and
// then closes; a rewarded view grants first if it was watched to the end.
class LocalFullScreenCore {
public:
    LocalFullScreenCore(std::shared_ptr<LocalPrimaryShared> shared, FullScreenAd& owner, AdKind format, std::string id,
                        double showSeconds);

    const std::string& id() const { return id_; }
    bool CanShow() const { return !shown_ && !owner_.destroyed(); }
    // `onReward` is empty for kinds that grant nothing.
    void Present(std::function<void(const Reward&)> onReward);

private:
    void PostFailure(FailureReason code, std::string message);

    std::shared_ptr<LocalPrimaryShared> shared_;
    FullScreenAd& owner_;
    AdKind format_;
    std::string id_;
    double showSeconds_;
    bool shown_ = false;
};

}  // namespace services
