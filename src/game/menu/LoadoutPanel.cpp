/*
 * Runs the shared flow of previewing, buying and selecting an item, on top of the parts and keys
 * that a derived panel returns. Enter sets `pointer` to the stored selection, Choose moves it, and
 * the purchase steps act on it. OpenPurchase only decides which dialog to show; CompletePurchase
 * checks again and pays through Grant. Ownership, selection and cash are read back from the
 * settings, so the display calls must come after the writes they are to show.
 */
#include "game/profile/CashEvents.h"
#include "game/menu/LoadoutPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/PanelParts.h"
#include "game/profile/PlayerProfile.h"

namespace game {

using panel_parts::At;
using panel_parts::Show;

// A missing key reads as 0 and so as locked; a stored 2 would count as locked too.
bool LoadoutPanel::IsOwned(int index) const { return settings().GetInt(UnlockedKey(index), 0) == 1; }

int LoadoutPanel::Selected() const { return settings().GetInt(SelectedKey(), 0); }

// An item needs its model and its price; one without a price is not for sale, rather
// than free.
bool LoadoutPanel::Valid(int index) const {
    if (panel_parts::InRange(parts().models, index) && panel_parts::InRange(parts().prices, index)) return true;
    log().Error(object().path() + ": there is no " + std::string(What()) + " " + std::to_string(index) +
                " with a model and a price on this panel");
    return false;
}

// ---------------------------------------------------------------- entry and exit

void LoadoutPanel::Enter() {
    // Written before anything is drawn, so item 0 has an owned item's buttons even on a new
    // profile.
    settings().SetInt(UnlockedKey(0), 1);
    const int selected = Selected();
    ShowPreview(true);
    if (!panel_parts::InRange(parts().models, selected)) {
        log().Error(object().path() + ": the selected " + std::string(What()) + " " + std::to_string(selected) +
                    " is not on this panel; showing the first one");
    }
    // The fallback changes only what is shown; the stored selection stays as it was until an owned
    // item is chosen.
    const int shown = panel_parts::InRange(parts().models, selected) ? selected : 0;
    pointer = shown;
    if (engine::Button* button = At(parts().buttons, shown)) button->Select();
    ShowItem(shown);
    ShowButtonArea(shown);
}

void LoadoutPanel::Leave() {
    const Parts p = parts();
    if (At(p.models, 0)) ShowPreview(false);
    Show(p.areYouSure, false);
    Show(p.notEnough, false);
    Show(p.unlocked, false);
}

// ---------------------------------------------------------------- choosing and buying

void LoadoutPanel::Choose(int index) {
    if (!Valid(index)) return;
    // Moves for locked items too, because Buy needs to know which one is being previewed. The
    // stored selection changes only for an owned item.
    pointer = index;
    ShowItem(index);
    ShowButtonArea(index);
    if (IsOwned(index)) settings().SetInt(SelectedKey(), index);
}

void LoadoutPanel::OpenPurchase() {
    ShowPreview(false);
    ClickEffect();
    if (!Valid(pointer)) return;
    // The exact price is enough: 500 cash buys an item that costs 500.
    if (PriceOf(pointer) <= PlayerProfile(settings()).TotalCash()) {
        Show(parts().areYouSure, true);
    } else {
        Show(parts().notEnough, true);
    }
}

void LoadoutPanel::CompletePurchase() {
    ShowPreview(true);
    ClickEffect();
    Show(parts().areYouSure, false);
    if (!Valid(pointer)) return;
    // A second confirmation ends here: the item is selected again, but neither cash nor the
    // purchase record is touched.
    if (IsOwned(pointer)) {
        log().Debug(std::string(What()) + " " + std::to_string(pointer) + " is already owned; nothing charged");
        ShowButtonArea(pointer);
        settings().SetInt(SelectedKey(), pointer);
        return;
    }
    const std::int32_t price = PriceOf(pointer);
    if (price > PlayerProfile(settings()).TotalCash()) {
        // The preview was brought back at the top; it goes away again while the notice is up, as
        // in OpenPurchase.
        ShowPreview(false);
        Show(parts().notEnough, true);
        return;
    }
    Grant(pointer, price);
    Show(parts().unlocked, true);
}

void LoadoutPanel::ClosePurchase() {
    ShowPreview(true);
    Show(parts().areYouSure, false);
    Show(parts().notEnough, false);
}

void LoadoutPanel::ConfirmOwned() {
    const Parts p = parts();
    // Closed before the item is checked, so the player can leave the dialogs even when `pointer`
    // names no item.
    Show(p.notEnough, false);
    Show(p.unlocked, false);
    if (!Valid(pointer)) return;
    ShowButtonArea(pointer);
    if (!IsOwned(pointer)) {
        log().Warning(object().path() + ": " + std::string(What()) + " " + std::to_string(pointer) +
                      " is locked; it is not selected");
        return;
    }
    settings().SetInt(SelectedKey(), pointer);
}

void LoadoutPanel::Grant(int index, std::int32_t price) {
    PlayerProfile profile(settings());
    const std::int32_t before = profile.TotalCash();
    // The price is widened before the sign is turned, so the negation cannot overflow 32 bits.
    const std::int32_t after = profile.CashAfter(-std::int64_t{price});
    settings().Commit(
        engine::SettingsStore::Batch().SetInt(UnlockedKey(index), 1).SetInt(keys::TotalCash, after).SetInt(SelectedKey(), index));
    // Records the fall in the balance rather than the price, so the record matches what the
    // profile lost: 1200 down to 700 records 500. A grant that leaves the balance unchanged
    // records no purchase.
    if (before != after) RecordPurchase(engine(), std::int64_t{before} - after, UnlockedKey(index));
    // The menu reads the balance from the profile, so this has to follow the commit.
    UpdateCashTexts();
    ShowButtonArea(index);
}

// ---------------------------------------------------------------- display

void LoadoutPanel::ShowItem(int index) {
    const Parts p = parts();
    panel_parts::ShowOnly(p.models, index);
    panel_parts::ShowOnly(p.highlighters, index);
    // An item without a name leaves the previous text standing.
    if (p.nameText && panel_parts::InRange(p.names, index)) p.nameText->text = p.names[static_cast<std::size_t>(index)];
    for (std::size_t s = 0; s < p.bars.size(); ++s) {
        if (p.stats[s]) panel_parts::ShowStat(p.bars[s], *p.stats[s], index);
    }
}

void LoadoutPanel::ShowButtonArea(int index) {
    if (IsOwned(index)) {
        ShowOwnedArea();
        return;
    }
    ShowLockedArea(PriceOf(index));
}

std::int32_t LoadoutPanel::PriceOf(int index) const {
    // The Parts object is temporary, but its list members are references to the panel's own
    // vectors, so this reference outlives it.
    const std::vector<std::int32_t>& prices = parts().prices;
    // The 0 for a missing price is only a fallback; Valid keeps such an item from being bought for
    // nothing.
    return panel_parts::InRange(prices, index) ? prices[static_cast<std::size_t>(index)] : 0;
}

void LoadoutPanel::ShowOwnedArea() {
    const Parts p = parts();
    Show(p.lock, false);
    Show(p.buy, false);
    Show(p.reward, false);
    Show(p.select, true);
    // The whole price frame goes, not just the label inside it.
    if (p.priceText && p.priceText->object().parent()) p.priceText->object().parent()->Activate(false);
}

void LoadoutPanel::ShowLockedArea(std::int32_t price) {
    const Parts p = parts();
    Show(p.lock, true);
    Show(p.buy, true);
    Show(p.reward, true);
    Show(p.select, false);
    if (!p.priceText) return;
    // An earlier owned item may have hidden the frame, so it has to come back before the price can
    // be seen.
    if (p.priceText->object().parent()) p.priceText->object().parent()->Activate(true);
    p.priceText->text = std::to_string(price);
}

void LoadoutPanel::ShowPreview(bool show) {
    // Switching the shared root leaves each model's own state alone, so the chosen model is still
    // the one showing when the preview returns.
    if (engine::SceneObject* root = panel_parts::CommonParent(parts().models)) root->Activate(show);
}

void LoadoutPanel::ClickEffect() {
    if (MainMenuController* menu = MainMenuController::instance.get()) menu->ClickEffect();
}

void LoadoutPanel::UpdateCashTexts() {
    if (MainMenuController* menu = MainMenuController::instance.get()) menu->UpdateCashTexts();
}

}  // namespace game
