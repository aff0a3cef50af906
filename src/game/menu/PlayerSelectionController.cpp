/*
 * Fits the shared loadout panel to characters by handing it this scene's lists, bars and
 * sub-panels, plus the profile keys for owned and selected characters. The button handlers mostly
 * forward to inherited steps, so the rules for choosing and buying are not here. Activation
 * publishes the panel through `instance` and enters it; deactivation leaves it.
 */
#include "game/menu/PlayerSelectionController.h"

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/PlayerProfile.h"

namespace game {

LoadoutPanel::Parts PlayerSelectionController::parts() const {
    // The order here is the contract with Parts. Stats and bars must both run range, damage, fire
    // rate, scope, or a bar shows another stat. The stat lists go by address, so the result must
    // not outlive this panel.
    return {Players,
            PlayersBtns,
            HighLighters,
            PlayersName,
            PlayersPrice,
            {&Range, &Damage, &FireRate, &Scope},
            {RangeSlider, DamageSlider, FireRateSlider, ScopeSlider},
            PlayerNameText,
            PlayerPriceText,
            LockImage,
            BuyBtn,
            {},  // no rewarded offer
            SelectBtn,
            AreYouSurePanel,
            NotEnoughPanel,
            UnlockedPanel};
}

std::string PlayerSelectionController::UnlockedKey(int index) const { return keys::PlayerUnlocked(index); }

std::string_view PlayerSelectionController::SelectedKey() const { return keys::SelectedPlayer; }

void PlayerSelectionController::OnActivate() {
    // Set before Enter, so code reached from there already finds this panel.
    instance = this;
    Enter();
}

void PlayerSelectionController::OnDeactivate() { Leave(); }

// Tapping a character makes no click.
void PlayerSelectionController::PlayersBtn(int index) { Choose(index); }

void PlayerSelectionController::Buy() { OpenPurchase(); }

void PlayerSelectionController::BuyNow() { CompletePurchase(); }

void PlayerSelectionController::OK() { ClosePurchase(); }

void PlayerSelectionController::NewPlayerUnlockedCongo() {
    ClickEffect();
    ShowPreview(true);
    ConfirmOwned();
}

}  // namespace game

SC_REGISTER_COMPONENT(game::PlayerSelectionController, "PlayerSelectionController") {
    SC_FIELD(Players);
    SC_FIELD(PlayersBtns);
    SC_FIELD(HighLighters);
    SC_FIELD(PlayersName);
    SC_FIELD(PlayersPrice);
    SC_FIELD(Range);
    SC_FIELD(Damage);
    SC_FIELD(FireRate);
    SC_FIELD(Scope);
    SC_FIELD(RangeSlider);
    SC_FIELD(DamageSlider);
    SC_FIELD(FireRateSlider);
    SC_FIELD(ScopeSlider);
    SC_FIELD(PlayerNameText);
    SC_FIELD(PlayerPriceText);
    SC_FIELD(LockImage);
    SC_FIELD(BuyBtn);
    SC_FIELD(SelectBtn);
    SC_FIELD(AreYouSurePanel);
    SC_FIELD(NotEnoughPanel);
    SC_FIELD(UnlockedPanel);
    // Inherited, unlike the other fields registered here.
    SC_FIELD(pointer);
    SC_METHOD(PlayersBtn);
    SC_METHOD(Buy);
    SC_METHOD(BuyNow);
    SC_METHOD(OK);
    SC_METHOD(NewPlayerUnlockedCongo);
}
