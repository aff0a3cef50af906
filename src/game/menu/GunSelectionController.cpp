/*
 * Connects the gun panel's buttons and scene fields to the shared purchase logic in LoadoutPanel,
 * and adds a rewarded video as a second way to unlock a gun. The base works through parts() and
 * the two key overrides, so the cash path here mostly forwards to it. The video path has two
 * steps: RequestRewardedGun stores the gun in rewardedGun_, and rewardgun later takes the pending
 * request and grants that gun.
 */
#include "game/menu/GunSelectionController.h"

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/PlayerProfile.h"

namespace game {

LoadoutPanel::Parts GunSelectionController::parts() const {
    // Filled by position, so the order must match LoadoutPanel::Parts; several neighbours share a
    // type, and swapping them would still compile. The lists and stats are references and pointers
    // into this controller, so the result must not outlive it.
    return {Guns,
            GunsBtns,
            HighLighters,
            GunsName,
            GunsPrice,
            {&Range, &Damage, &FireRate, &Scope},
            {RangeSlider, DamageSlider, FireRateSlider, ScopeSlider},
            GunNameText,
            GunPriceText,
            LockImage,
            BuyBtn,
            rewardbtn,
            SelectBtn,
            AreYouSurePanel,
            NotEnoughPanel,
            UnlockedPanel};
}

std::string GunSelectionController::UnlockedKey(int index) const { return keys::GunUnlocked(index); }

std::string_view GunSelectionController::SelectedKey() const { return keys::SelectedGun; }

void GunSelectionController::OnActivate() {
    instance = this;
    Enter();
}

// A video asked for here pays only while the panel is there to show what it bought.
void GunSelectionController::OnDeactivate() {
    reward_.Forget();
    Leave();
}

void GunSelectionController::GunsBtn(int index) {
    ClickEffect();
    Choose(index);
}

void GunSelectionController::Buy() { OpenPurchase(); }

void GunSelectionController::BuyNow() { CompletePurchase(); }

void GunSelectionController::OK() {
    ClickEffect();
    ClosePurchase();
}

void GunSelectionController::RequestRewardedGun() {
    ClickEffect();
    if (!Valid(pointer)) return;
    if (IsOwned(pointer)) {
        log().Debug("GunSelectionController: gun " + std::to_string(pointer) + " is already owned; no video needed");
        return;
    }
    // The gun is remembered apart from pointer, which moves if another gun is tapped meanwhile:
    // ask for gun 3, tap gun 5, and the reward still unlocks 3.
    if (reward_.Ask(log(), "to unlock a gun")) rewardedGun_ = pointer;
}

void GunSelectionController::rewardgun() {
    // Must come before any other step, since the reward event can also arrive without a request
    // from this panel.
    if (!reward_.Take(log(), "unlocked on the gun panel")) return;
    ShowPreview(true);
    ClickEffect();
    // Brings the panel back to the rewarded gun, so the display and any later purchase refer to
    // the same item.
    pointer = rewardedGun_;
    ShowItem(pointer);
    if (IsOwned(pointer)) {
        // Bought while the video played: the video pays nothing more.
        ShowButtonArea(pointer);
        settings().SetInt(keys::SelectedGun, pointer);
    } else {
        Grant(pointer, 0);  // the watched video is the price
    }
    if (UnlockedPanel) UnlockedPanel->Activate(true);
}

void GunSelectionController::GunUnlockedCongratulations() {
    ClickEffect();
    // Selection depends on ownership, so dismissing the message cannot select a locked gun.
    ConfirmOwned();
    if (IsOwned(pointer)) log().Debug("Congratulations your gun has been unlocked");
}

}  // namespace game

SC_REGISTER_COMPONENT(game::GunSelectionController, "GunSelectionController") {
    SC_FIELD(Guns);
    SC_FIELD(GunsBtns);
    SC_FIELD(HighLighters);
    SC_FIELD(GunsName);
    SC_FIELD(GunsPrice);
    SC_FIELD(Range);
    SC_FIELD(Damage);
    SC_FIELD(FireRate);
    SC_FIELD(Scope);
    SC_FIELD(RangeSlider);
    SC_FIELD(DamageSlider);
    SC_FIELD(FireRateSlider);
    SC_FIELD(ScopeSlider);
    SC_FIELD(GunNameText);
    SC_FIELD(GunPriceText);
    SC_FIELD(LockImage);
    SC_FIELD(BuyBtn);
    SC_FIELD(rewardbtn);
    SC_FIELD(SelectBtn);
    SC_FIELD(AreYouSurePanel);
    SC_FIELD(NotEnoughPanel);
    SC_FIELD(UnlockedPanel);
    SC_FIELD(pointer);
    SC_METHOD(GunsBtn);
    SC_METHOD(Buy);
    SC_METHOD(BuyNow);
    SC_METHOD(OK);
    SC_METHOD(RequestRewardedGun);
    SC_METHOD(rewardgun);
    SC_METHOD(GunUnlockedCongratulations);
}
