#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// What the gun panel and the character panel share: a row of item buttons with
// highlights, preview models under one root, four stat bars, name and price labels, and a
// button area that selects an owned item or offers a locked one for cash. Owning and
// selecting are profile keys; an item counts as owned only when its key is exactly 1,
// and only an owned item is ever stored as the selected one.
class LoadoutPanel : public engine::Behaviour {
public:
    // The item last tapped: what Buy, the confirmation and the rewarded unlock act on.
    std::int32_t pointer = 0;

    bool IsOwned(int index) const;
    int Selected() const;

protected:
    // The scene's parts, under the names each panel gives them.
    struct Parts {
        const std::vector<engine::Ref<engine::SceneObject>>& models;
        const std::vector<engine::Ref<engine::Button>>& buttons;
        const std::vector<engine::Ref<engine::SceneObject>>& highlighters;
        const std::vector<std::string>& names;
        const std::vector<std::int32_t>& prices;
        std::array<const std::vector<float>*, 4> stats;  // range, damage, fire rate, scope
        std::array<engine::Ref<engine::Image>, 4> bars;
        engine::Ref<engine::Text> nameText;
        engine::Ref<engine::Text> priceText;  // its parent is the price frame
        engine::Ref<engine::SceneObject> lock;
        engine::Ref<engine::SceneObject> buy;
        engine::Ref<engine::SceneObject> reward;  // may be empty: no rewarded offer
        engine::Ref<engine::SceneObject> select;
        engine::Ref<engine::SceneObject> areYouSure;
        engine::Ref<engine::SceneObject> notEnough;
        engine::Ref<engine::SceneObject> unlocked;  // may be empty: no congratulations
    };
    virtual Parts parts() const = 0;
    virtual std::string UnlockedKey(int index) const = 0;
    virtual std::string_view SelectedKey() const = 0;
    virtual std::string_view What() const = 0;  // "gun", "character", for log lines

    // Entry: the starter item owned, the selected one shown.
    void Enter();
    // Exit: preview and any open confirmation put away.
    void Leave();

    // Tapping an item: an owned one is selected at once, a locked one only previewed.
    void Choose(int index);
    void OpenPurchase();
    // Checks ownership and cash again at the moment of buying: a second confirmation of
    // the same item buys nothing, and cash spent meanwhile is not spent twice.
    void CompletePurchase();
    void ClosePurchase();
    // The congratulations' control: selects the item only when it is owned.
    void ConfirmOwned();
    // Owns, pays and selects in one write, then shows the item as owned.
    void Grant(int index, std::int32_t price);

    void ShowItem(int index);
    void ShowButtonArea(int index);
    void ShowPreview(bool show);
    void ClickEffect();
    void UpdateCashTexts();
    bool Valid(int index) const;
    std::int32_t PriceOf(int index) const;

private:
    void ShowOwnedArea();
    void ShowLockedArea(std::int32_t price);
};

}  // namespace game
