#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"

namespace game {

// A cut-scene camera: flies along its own forward direction, turning toward each point
// of its path in turn, while the player camera is off; then hands the view back.
class CutSceneManager : public engine::Behaviour {
public:
    static constexpr float kReachDistance = 1.0f;
    static constexpr float kTurnRate = 5.0f;

    engine::Ref<engine::SceneObject> Waypoints;  // its children, in order, are the path
    float Speed = 0.5f;                          // distance per rendered frame
    // Real seconds a flight may take before it is ended, so that a flight that misses a
    // point cannot keep the player camera off for ever.
    float maxFlightSeconds = 60.0f;

    void OnFrame() override;

    std::int32_t currentPoint() const { return pointer; }
    bool holdsView() const { return static_cast<bool>(playerCamera_); }

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    int PointCount() const;
    void FlyTowards(const engine::SceneObject& point);
    void Finish();
    engine::Routine StopCutScene();
    void TakeView();
    void GiveViewBack();

    float distance = 0;
    std::int32_t pointer = 0;
    bool refused_ = false;
    bool finishing_ = false;
    float flightSeconds_ = 0;
    engine::Ref<engine::SceneObject> playerCamera_;  // the object switched off while flying
};

}  // namespace game
