#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

// The menu's store panel: a row of tabs, each with its page and highlight, a back button
// to the panel it was opened from, and four buttons that open other games' store pages.
class shopPanelScript : public engine::Behaviour {
public:
    static constexpr int kDefaultTab = 1;

    engine::Ref<engine::SceneObject> prev_panel;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::SceneObject> mainmenupanel;
    std::vector<engine::Ref<engine::SceneObject>> ShopAll_panels;
    std::vector<engine::Ref<engine::SceneObject>> selected_imgs;

    void set_prevpanel(engine::SceneObject* panel);
    // For the control that opens the store: the panel to return to by its path from the root.
    void set_prevpanelByPath(const std::string& path);
    void shopBtns(int panelNo);
    void back_btn_pressed();
    void off_all();
    void OpenPromoGame1();
    void OpenPromoGame2();
    void OpenPromoGame3();
    void OpenPromoGame4();

protected:
    void OnActivate() override;

private:
    void OpenPromoGame(std::size_t index);
};

}  // namespace game
