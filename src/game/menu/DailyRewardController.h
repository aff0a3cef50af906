#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
}

namespace game {

// The daily-reward panel: a cycle of seven days of which exactly one can be claimed when
// the panel opens. A claim pays the day's cash, stores the claim time and moves the cycle
// on, all in one write; the congratulations' OK closes the panel.
class DailyRewardController : public engine::Behaviour {
public:
    static constexpr int kDays = 7;

    std::vector<engine::Ref<engine::Button>> DailyRewardBtns;  // day 1 first
    std::vector<engine::Ref<engine::SceneObject>> Claim;       // the day that can be claimed now
    std::vector<engine::Ref<engine::SceneObject>> Claimed;     // days already claimed this cycle
    engine::Ref<engine::SceneObject> CongratulationsPanel;

    void RewardAddBtnAction(int reward);
    void OK();

    bool claimed() const { return claimed_; }

protected:
    void OnActivate() override;

private:
    int ClaimedDays() const;
    void LayOutDays(int claimedDays);
    void Close();
    void ClickEffect();

    bool claimed_ = false;
};

}  // namespace game
