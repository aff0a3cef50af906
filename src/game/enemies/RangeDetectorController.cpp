/*
 * Raises a scene-wide alarm when the player enters a trigger, and colours the volume to match. The
 * alarm lives in SceneAlarms, not here, so detectors work together through that one flag: the
 * trigger handler sets it and OnFrame picks it up for the tint.
 */
#include "game/enemies/RangeDetectorController.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/props/PlayerTarget.h"
#include "game/enemies/SceneAlarms.h"

namespace game {

bool RangeDetectorController::playerDetected(engine::Engine& engine) { return SceneAlarms::Of(engine).playerDetected; }

void RangeDetectorController::SetPlayerDetected(engine::Engine& engine, bool detected) {
    SceneAlarms::Of(engine).playerDetected = detected;
}

void RangeDetectorController::OnBegin() {
    SetPlayerDetected(engine(), false);
    Tint(NormalColor);
    tinted_ = false;
}

void RangeDetectorController::OnFrame() {
    // Polled because the alarm can come from another detector or a hit on a drone; tinted_ keeps
    // the colour from being set again on later frames.
    if (playerDetected(engine()) && !tinted_) {
        Tint(DetectedColor);
        tinted_ = true;
    }
}

void RangeDetectorController::OnTriggerEntered(engine::Collider& other) {
    if (other.HasTag(PlayerTarget::kTag)) SetPlayerDetected(engine(), true);
}

void RangeDetectorController::Tint(engine::Color color) {
    if (thisMateral) {
        thisMateral->SetColor(color);
    } else if (auto* renderer = Get<engine::Renderer>()) {
        renderer->material().SetColor(color);
    }
}

}  // namespace game

SC_REGISTER_COMPONENT(game::RangeDetectorController, "RangeDetectorController") {
    SC_FIELD(thisMateral);
    SC_FIELD(NormalColor);
    SC_FIELD(DetectedColor);
}
