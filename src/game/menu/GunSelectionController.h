#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/PerEngineRef.h"
#include "game/menu/LoadoutPanel.h"
#include "game/menu/RewardRequest.h"

namespace game {

// The gun panel: previews each gun with its stats, selects an owned one, and sells a
// locked one for cash or unlocks it for a watched video. Gun 0 is the starter, always owned.
class GunSelectionController : public LoadoutPanel {
public:
    static constexpr engine::PerEngineRef<GunSelectionController> instance{};

    std::vector<engine::Ref<engine::SceneObject>> Guns;  // preview models, one parent
    std::vector<engine::Ref<engine::Button>> GunsBtns;
    std::vector<engine::Ref<engine::SceneObject>> HighLighters;
    std::vector<std::string> GunsName;
    std::vector<std::int32_t> GunsPrice;
    std::vector<float> Range, Damage, FireRate, Scope;  // 0 to 100
    engine::Ref<engine::Image> RangeSlider, DamageSlider, FireRateSlider, ScopeSlider;
    engine::Ref<engine::Text> GunNameText;
    engine::Ref<engine::Text> GunPriceText;  // its parent is the price frame
    engine::Ref<engine::SceneObject> LockImage, BuyBtn, rewardbtn, SelectBtn;
    engine::Ref<engine::SceneObject> AreYouSurePanel;
    engine::Ref<engine::SceneObject> NotEnoughPanel;
    engine::Ref<engine::SceneObject> UnlockedPanel;  // congratulations after a purchase or a video

    void GunsBtn(int index);
    void Buy();
    void BuyNow();
    void OK();
    // The rewarded offer's button: remembers which gun the video is for and asks for it.
    void RequestRewardedGun();
    // The reward of that video, bound to the panel's reward event: unlocks the gun
    // remembered at the press, once.
    void rewardgun();
    void GunUnlockedCongratulations();

    bool rewardRequested() const { return reward_.pending(); }

protected:
    void OnActivate() override;
    void OnDeactivate() override;

    Parts parts() const override;
    std::string UnlockedKey(int index) const override;
    std::string_view SelectedKey() const override;
    std::string_view What() const override { return "gun"; }

private:
    RewardRequest reward_;
    int rewardedGun_ = 0;
};

}  // namespace game
