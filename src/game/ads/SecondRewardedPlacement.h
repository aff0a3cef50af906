#pragma once

#include <functional>
#include <string>

#include "services/second/SecondAdTypes.h"

namespace game {

// The second network's rewarded placement, as the facade, the network's own object and
// the rewarded button each follow it: a completed view of it earns what its owner gives,
// and every view of it, watched to the end or not, uses its load up, so it loads again;
// without that the placement would be gone for the rest of the run.
class SecondRewardedPlacement {
public:
    // `placementId` is the owner's own field naming the placement; it may change later,
    // when the owner takes its ids.
    SecondRewardedPlacement(const std::string& placementId, std::function<void()> onCompleted, std::function<void()> loadAgain)
        : placementId_(placementId), onCompleted_(std::move(onCompleted)), loadAgain_(std::move(loadAgain)) {}
    SecondRewardedPlacement(const SecondRewardedPlacement&) = delete;
    SecondRewardedPlacement& operator=(const SecondRewardedPlacement&) = delete;

    // A view of some placement ended; a view of another placement changes nothing.
    void ViewEnded(const std::string& placementId, services::ShowResult state) const;

    // What the facade's and the network object's placement give: RewardManager's grant,
    // when the scene has one.
    static void GrantThroughRewardManager();

private:
    const std::string& placementId_;
    std::function<void()> onCompleted_;
    std::function<void()> loadAgain_;
};

}  // namespace game
