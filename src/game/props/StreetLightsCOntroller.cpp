/*
 * Flickers a lamp by swapping two objects at random intervals of game time.
 */
#include "game/props/StreetLightsCOntroller.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"

namespace game {

void StreetLightsCOntroller::OnBegin() {
    // `delay` holds the game time of the next switch, not a duration: at time 10 a draw of 0.5
    // gives 10.5.
    delay = time().gameTime() + random().Range(0.0f, 0.75f);
    toggle = false;
}

void StreetLightsCOntroller::OnFrame() {
    if (delay > time().gameTime()) return;
    delay = time().gameTime() + random().Range(0.5f, 2.0f);
    Toggle();
}

void StreetLightsCOntroller::Toggle() {
    const bool wasLit = toggle;
    toggle = !toggle;
    // The two objects are opposites: the first switch turns LightObj on and DefaultEffect off.
    if (LightObj) LightObj->Activate(!wasLit);
    if (DefaultEffect) DefaultEffect->Activate(wasLit);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::StreetLightsCOntroller, "StreetLightsCOntroller") {
    SC_FIELD(LightObj);
    SC_FIELD(DefaultEffect);
    SC_FIELD(delay);
    SC_FIELD(toggle);
}
