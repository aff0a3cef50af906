/*
 * Shows the key of one action and starts the capture of a new one. The capture itself is held by
 * the player settings.
 */
#include "game/settings/KeyBindingButton.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Text.h"
#include "game/settings/PlayerSettings.h"

namespace game {

void KeyBindingButton::Choose() { PlayerSettings::Of(engine()).BeginKeyCapture(action); }

void KeyBindingButton::OnActivate() {
    shownRevision_ = 0;
    Show();
}

void KeyBindingButton::OnLateFrame() { Show(); }

void KeyBindingButton::Show() {
    const PlayerSettings& settings = PlayerSettings::Of(engine());
    // The text changes only with the revision, so the prompt relies on the revision moving when a
    // capture starts or ends.
    if (!keyText || shownRevision_ == settings.revision()) return;
    shownRevision_ = settings.revision();
    keyText->text = settings.capturing() == action ? "PRESS A KEY" : KeyBindings::Label(settings.values().keys.KeyOf(action));
}

}  // namespace game

SC_REGISTER_COMPONENT(game::KeyBindingButton, "KeyBindingButton") {
    SC_FIELD(action);
    SC_FIELD(keyText);
    SC_METHOD(Choose);
}
