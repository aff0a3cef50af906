#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/PerEngineRef.h"
#include "game/menu/LoadoutPanel.h"

namespace game {

// The character panel: the gun panel's pattern for the characters, without the video
// offer. The selected character is the one the level spawns and the home screen shows.
class PlayerSelectionController : public LoadoutPanel {
public:
    static constexpr engine::PerEngineRef<PlayerSelectionController> instance{};

    std::vector<engine::Ref<engine::SceneObject>> Players;  // preview models, one parent
    std::vector<engine::Ref<engine::Button>> PlayersBtns;
    std::vector<engine::Ref<engine::SceneObject>> HighLighters;
    std::vector<std::string> PlayersName;
    std::vector<std::int32_t> PlayersPrice;
    std::vector<float> Range, Damage, FireRate, Scope;  // 0 to 100
    engine::Ref<engine::Image> RangeSlider, DamageSlider, FireRateSlider, ScopeSlider;
    engine::Ref<engine::Text> PlayerNameText;
    engine::Ref<engine::Text> PlayerPriceText;  // its parent is the price frame
    engine::Ref<engine::SceneObject> LockImage, BuyBtn, SelectBtn;
    engine::Ref<engine::SceneObject> AreYouSurePanel;
    engine::Ref<engine::SceneObject> NotEnoughPanel;
    engine::Ref<engine::SceneObject> UnlockedPanel;  // congratulations after a purchase

    void PlayersBtn(int index);
    void Buy();
    void BuyNow();
    void OK();
    void NewPlayerUnlockedCongo();

protected:
    void OnActivate() override;
    void OnDeactivate() override;

    Parts parts() const override;
    std::string UnlockedKey(int index) const override;
    std::string_view SelectedKey() const override;
    std::string_view What() const override { return "character"; }
};

}  // namespace game
