/*
 * Runs a repeating cycle of daily rewards. Activation marks the days already claimed and opens the
 * button of the next one. A claim asks the schedule whether a reward is due, commits the new
 * balance, claim time and day in one batch, and shows the congratulations panel. Closing hides the
 * panel and has the main menu refresh itself.
 */
#include "game/profile/CashEvents.h"
#include "game/menu/DailyRewardController.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "game/menu/DailyRewardSchedule.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/PanelParts.h"
#include "game/profile/PlayerProfile.h"

namespace game {

using panel_parts::At;
using panel_parts::Show;

// claimed_ lasts for one showing only; after a reopening, the schedule's reading decides whether a
// claim is due.
void DailyRewardController::OnActivate() {
    claimed_ = false;
    LayOutDays(ClaimedDays());
}

// The day to claim next. A stored count outside the cycle would leave no day to claim and
// the panel without a way out, so it starts the cycle again.
int DailyRewardController::ClaimedDays() const {
    const int days = PlayerProfile(settings()).ClaimedDays();
    if (days >= 0 && days < kDays) return days;
    log().Warning("DailyRewardController: " + std::to_string(days) + " claimed days is outside the cycle; day 1 is next");
    return 0;
}

// For claimedDays 2, slots 0 and 1 are marked claimed, slot 2 can be pressed and later slots show
// neither mark.
void DailyRewardController::LayOutDays(int claimedDays) {
    for (int i = 0; i < kDays; ++i) {
        Show(At(Claimed, i), i < claimedDays);
        Show(At(Claim, i), i == claimedDays);
        if (engine::Button* button = At(DailyRewardBtns, i)) button->interactable = i == claimedDays;
    }
}

// Cash, claim time and the next day go out together: a claim is never paid without being
// recorded, nor recorded without being paid.
void DailyRewardController::RewardAddBtnAction(int reward) {
    ClickEffect();
    if (claimed_) {
        log().Debug("DailyRewardController: today's reward is already claimed");
        return;
    }
    const DailyRewardSchedule::Reading reading = DailyRewardSchedule::Read(PlayerProfile(settings()), engine().clock());
    // A claim that is not due closes the panel before anything is stored, and claimed_ stays
    // false.
    if (!reading.due) {
        log().Warning("DailyRewardController: the daily reward is not due; nothing granted");
        Close();
        return;
    }
    // Set before the commit, so another press during this showing stops at the check above.
    claimed_ = true;
    const int today = ClaimedDays();
    // The last day wraps to 0, which keeps the stored count within the range ClaimedDays accepts.
    const int next = today + 1 == kDays ? 0 : today + 1;
    PlayerProfile profile(settings());
    const std::int32_t before = profile.TotalCash();
    // CashAfter supplies the balance that the batch below stores.
    const std::int32_t after = profile.CashAfter(reward);
    settings().Commit(engine::SettingsStore::Batch()
                          .SetInt(keys::TotalCash, after)
                          .SetString(keys::sysString, claim_time::Encode(engine().clock().UtcNow()))
                          .SetInt(keys::ClaimedDays, next));
    // Records what the balance gained rather than the reward asked for; widening to 64 bits first
    // keeps the subtraction from overflowing.
    RecordCredit(engine(), std::int64_t{after} - before, "daily reward");
    // The day marks are laid out again only on the next activation, so the buttons are disabled
    // here by hand.
    for (const auto& button : DailyRewardBtns) {
        if (button) button->interactable = false;
    }
    Show(CongratulationsPanel, true);
}

void DailyRewardController::OK() {
    ClickEffect();
    Close();
}

// Used by OK and by a claim that is not due. The panel is deactivated first, so the menu chooses
// what to show with it already hidden.
void DailyRewardController::Close() {
    Show(CongratulationsPanel, false);
    object().Activate(false);
    if (MainMenuController* menu = MainMenuController::instance.get()) {
        menu->ShowHomeUnlessPanelShown();
        menu->UpdateCashTexts();
    }
}

void DailyRewardController::ClickEffect() {
    if (MainMenuController* menu = MainMenuController::instance.get()) menu->ClickEffect();
}

}  // namespace game

SC_REGISTER_COMPONENT(game::DailyRewardController, "DailyRewardController") {
    SC_FIELD(DailyRewardBtns);
    SC_FIELD(Claim);
    SC_FIELD(Claimed);
    SC_FIELD(CongratulationsPanel);
    SC_METHOD(RewardAddBtnAction);
    SC_METHOD(OK);
}
