#pragma once

#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "game/profile/PlayerProfile.h"

namespace engine {
class SceneObject;
class Text;
template <typename P>
class PartFields;
}  // namespace engine

namespace game {

class LevelContext;

// The level's three supplies (grenades, ammunition refills, health kits): their buttons,
// offer panels, use and buy, and the rewarded videos that grant supplies or cash, with the
// revive offer's grant. A part of the level (GameManager), which binds the handlers; its
// scene fields are set under the level's names.
class LevelSupplies {
public:
    // What one ammunition refill and one health kit do.
    static constexpr int kAmmoPerRefill = 120;
    static constexpr float kRefilledHealth = 400;
    static constexpr int kBuyPrice = 1000;  // what a buy on an offer panel costs
    static constexpr const char* kHealthFullMessage = "Health Full";
    static constexpr int kDoubleRewardCash = 500;

    // What one unit does at once.
    enum class Effect {
        Thrown,  // nothing here: the character kit throws the grenade
        AddAmmo,
        RestoreHealth,
    };

    // What a supply is: its names, its count in the profile and what a unit does.
    struct Kind {
        const char* name;       // its offer panel's and its rewarded video's name
        const char* buyAction;  // its offer panel's buy button
        int startingCount;      // what the first level and every rewarded video start it at
        int (PlayerProfile::*count)() const;
        void (PlayerProfile::*setCount)(int);
        const char* addedMessage;
        Effect effect;
        bool grantClosesOffer;  // whether a rewarded grant closes its offer panel
        // The level's scene fields that hold its objects.
        const char* useButtonField;
        const char* countTextField;
        const char* watchVideoField;
        const char* offerPanelField;
    };
    static const Kind kGrenades;
    static const Kind kAmmoRefills;
    static const Kind kHealthKits;

    // One supply in the scene: its kind and the objects that show it.
    struct Supply {
        const Kind& kind;
        engine::Ref<engine::SceneObject> useButton;
        engine::Ref<engine::Text> countText;
        engine::Ref<engine::SceneObject> watchVideoButton;  // shown instead of the use button when used up
        engine::Ref<engine::SceneObject> offerPanel;
    };

    // ---- scene fields ----
    Supply grenades{kGrenades};
    Supply ammoRefills{kAmmoRefills};
    Supply healthKits{kHealthKits};
    engine::Ref<engine::SceneObject> rewardedBtn2X;

    explicit LevelSupplies(LevelContext& level) : level_(level) {}
    static void RegisterFields(engine::PartFields<LevelSupplies>& r);

    // The counts the first level ever played starts with; a rewarded video tops each
    // supply up to its count, leaving more where the player has more.
    void TopUpToStartingCounts();
    // Shows each supply's use button and count, or its watch-a-video button when used up.
    void Refresh();
    // "ammo", "health", "grenade", "ok", "ammoBuy", "healthBuy", "grenadeBuy".
    void OfferPanelAction(const std::string& name);
    void Use(Supply& supply);

    // Rewarded videos: "2x", "ammo", "health" or "grenade" asks for one (with network);
    // a completed view grants what was asked for, once.
    void RequestVideo(const std::string& option);
    void VideoCompleted(const std::string& notification);
    const std::string& option() const { return option_; }
    bool videoPending() const { return videoPending_; }

    // The revive offer's grant: the character is healed, the supplies stay as they are.
    void Revive();

private:
    std::array<Supply*, 3> Rows() { return {&grenades, &ammoRefills, &healthKits}; }
    Supply* Find(const std::string& name, const char* Kind::*key);

    void RefreshOne(const Supply& supply);
    void Buy(Supply& supply);
    bool CanAct(const Supply& supply) const;
    bool RefusedAtFullHealth(const Supply& supply);
    bool Apply(const Supply& supply);
    void GrantReward(const std::string& option);
    void Grant(Supply& supply);
    void ShowOffer(const Supply& supply, bool shown);
    bool AddAmmo();
    bool RestoreHealth();

    LevelContext& level_;
    std::string option_;  // the reward kind of the video asked for last
    // One grant per requested video: a second notification for the same view is ignored.
    bool videoPending_ = false;
};

}  // namespace game
