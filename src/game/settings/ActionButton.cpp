/*
 * Lets an action press an on-screen control by tapping its centre, and keeps the control's hint
 * text current. Active buttons enrol in the engine's live set, which Press searches.
 */
#include "game/settings/ActionButton.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Control.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "game/settings/PlayerSettings.h"
#include "kit/LiveSet.h"

namespace game {

engine::Control* ActionButton::control() const { return Get<engine::Control>(); }

bool ActionButton::Press(engine::Engine& engine, ControlAction action) {
    auto* set = engine.FindSystem<kit::LiveSet<ActionButton>>();
    if (!set) return false;
    engine::UiInput& ui = engine.System<engine::UiInput>();
    // A copy: what the press does may switch buttons on and off.
    for (ActionButton* button : set->items()) {
        engine::Control* control = button->control();
        // Several buttons may carry one action, so those that cannot be used now are passed over.
        if (button->action != action || !control || !control->IsInteractable()) continue;
        const glm::vec2 centre = engine::UiRect::WorldRectOf(button->object()).center();
        if (ui.HitTest(centre).receiver != control) continue;  // covered by a panel, or off the screen
        // A tap that nothing acted on lets the search go on to the next button.
        if (ui.TapAt(centre).acted()) return true;
    }
    return false;
}

void ActionButton::OnActivate() {
    kit::LiveSet<ActionButton>::Of(engine()).Add(*this);
    shownRevision_ = 0;
    ShowHint();
}

void ActionButton::OnDeactivate() {
    if (auto* set = engine().FindSystem<kit::LiveSet<ActionButton>>()) set->Remove(*this);
}

void ActionButton::OnLateFrame() { ShowHint(); }

void ActionButton::ShowHint() {
    const PlayerSettings& settings = PlayerSettings::Of(engine());
    // Comparing revisions avoids setting the text every frame. Without a hint the revision is not
    // marked as shown, so a hint assigned later can still be filled.
    if (!hint || shownRevision_ == settings.revision()) return;
    shownRevision_ = settings.revision();
    hint->text = settings.HintFor(action);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::ActionButton, "ActionButton") {
    SC_FIELD(action);
    SC_FIELD(hint);
}
