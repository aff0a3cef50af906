#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Grants the reward of a completed rewarded video of the second network: the kind chosen
// by `_ID`, which a button (IdSetter) sets before the video starts.
class RewardManager : public engine::Behaviour {
public:
    enum Kind { Coins = 0, Nothing = 1, UnlockLevel = 2, RefreshOnly = 3 };
    static constexpr int kCoinsPerVideo = 300;

    static constexpr engine::PerEngineRef<RewardManager> Instance{};

    int _ID = Coins;
    engine::Ref<engine::Text> coinText;

    void OnEndRewardedAds();

protected:
    void OnCreate() override;

private:
    void ShowCoins();
};

}  // namespace game
