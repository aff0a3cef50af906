#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/rendering/Material.h"

namespace game {

// The drones' detection volume: a trigger that raises the alarm every drone of the scene
// shares when the player walks in, tinted to show whether the alarm is on. A detector that
// starts clears the alarm (one arriving with a later wave sends the drones back to their
// rounds); nothing tints it back once it has shown the alarm.
class RangeDetectorController : public engine::Behaviour {
public:
    // The tinted look; the renderer's own material on this object when not set.
    std::shared_ptr<engine::Material> thisMateral;
    engine::Color NormalColor{1, 0.55f, 0.1f, 0.25f};
    engine::Color DetectedColor{1, 0.1f, 0.1f, 0.35f};

    // The alarm every drone and detector of the scene reads.
    static bool playerDetected(engine::Engine& engine);
    static void SetPlayerDetected(engine::Engine& engine, bool detected);

protected:
    void OnBegin() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void Tint(engine::Color color);

    bool tinted_ = false;  // shows the alarm already: nothing tints it back
};

}  // namespace game
