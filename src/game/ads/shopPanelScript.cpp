/*
 * Runs the store panel: switching it on selects the default tab, and each tab choice clears every
 * page and highlight before lighting one pair. The back button shows the panel to return to and
 * hides this one; that panel is set beforehand by object or by path, though a live main menu takes
 * its place. The promo buttons look up an address in the store links and open it.
 */
#include "game/ads/shopPanelScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/ads/StoreLinks.h"

namespace game {

namespace {

void Activate(const std::vector<engine::Ref<engine::SceneObject>>& list, int index, bool active) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
    if (engine::SceneObject* object = list[static_cast<std::size_t>(index)].get()) object->Activate(active);
}

}  // namespace

// Tabs count from 0, so kDefaultTab, 1, opens the second one, whichever was open before.
void shopPanelScript::OnActivate() { shopBtns(kDefaultTab); }

void shopPanelScript::set_prevpanel(engine::SceneObject* panel) { prev_panel = panel; }

void shopPanelScript::set_prevpanelByPath(const std::string& path) {
    // The control that opens the store may close its own panel first: find it either way.
    engine::SceneObject* panel = engine().FindByPath(path, true);
    if (!panel) {
        log().Warning("shopPanelScript: no panel \"" + path + "\" to return to");
        return;
    }
    set_prevpanel(panel);
}

void shopPanelScript::shopBtns(int panelNo) {
    off_all();
    // A tab needs both a page and a highlight: with four pages and three highlights tabs is 3, and
    // panelNo 3 is refused. Everything is already off by then, so a refused number leaves no tab
    // showing.
    const auto tabs = static_cast<int>(std::min(ShopAll_panels.size(), selected_imgs.size()));
    if (panelNo < 0 || panelNo >= tabs) {
        log().Warning("shopPanelScript: no tab " + std::to_string(panelNo));
        return;
    }
    Activate(selected_imgs, panelNo, true);
    Activate(ShopAll_panels, panelNo, true);
}

void shopPanelScript::off_all() {
    for (const auto& page : ShopAll_panels) {
        if (page) page->Activate(false);
    }
    for (const auto& highlight : selected_imgs) {
        if (highlight) highlight->Activate(false);
    }
}

void shopPanelScript::back_btn_pressed() {
    if (mainmenupanel && mainmenupanel->live()) {
        prev_panel = mainmenupanel;
        log().Debug("Active Mainmenu");
    }
    if (canvas) canvas->space = engine::CanvasSpace::Camera;
    if (prev_panel) {
        prev_panel->Activate(true);
    } else {
        log().Warning("shopPanelScript: no panel to return to");
    }
    object().Activate(false);
}

void shopPanelScript::OpenPromoGame(std::size_t index) {
    std::string error;
    const std::shared_ptr<const StoreLinks> links = StoreLinks::Get(error);
    if (!links) {
        log().Error("No promoted game to open: " + error);
        return;
    }
    // The index counts from 0 while the warning counts from 1: OpenPromoGame3 passes 2 and is
    // reported as game 3.
    const std::string& url = links->promoGames.at(index);
    if (url.empty()) {
        log().Warning("Promoted game " + std::to_string(index + 1) + " has no address");
        return;
    }
    engine().System<engine::Platform>().OpenUrl(url);
}

void shopPanelScript::OpenPromoGame1() { OpenPromoGame(0); }
void shopPanelScript::OpenPromoGame2() { OpenPromoGame(1); }
void shopPanelScript::OpenPromoGame3() { OpenPromoGame(2); }
void shopPanelScript::OpenPromoGame4() { OpenPromoGame(3); }

}  // namespace game

SC_REGISTER_COMPONENT(game::shopPanelScript, "shopPanelScript") {
    using game::shopPanelScript;
    SC_FIELD(prev_panel);
    SC_FIELD(canvas);
    SC_FIELD(mainmenupanel);
    SC_FIELD(ShopAll_panels);
    SC_FIELD(selected_imgs);
    // Registered under the plain name but bound to the path version, so a call by name passes a
    // path string.
    r.Method("set_prevpanel", &shopPanelScript::set_prevpanelByPath);
    SC_METHOD(shopBtns);
    SC_METHOD(back_btn_pressed);
    SC_METHOD(off_all);
    SC_METHOD(OpenPromoGame1);
    SC_METHOD(OpenPromoGame2);
    SC_METHOD(OpenPromoGame3);
    SC_METHOD(OpenPromoGame4);
}
