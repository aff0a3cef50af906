#pragma once

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Image;
}

namespace kit {
class ThirdPersonCamera;
}

namespace game {

class HealthBarAnchor;

// Bars over the enemies that have been hurt and still stand, nearest first, as many as
// it has bars: each bar (an object with an image for its back and a filled image child)
// floats over its enemy on screen, green, then yellow below three quarters, red below a
// quarter. Enemies behind the camera or farther than `range` get none.
class EnemyHealthBars : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> bars;
    engine::Ref<kit::ThirdPersonCamera> camera;  // the level's player camera when empty
    float range = 45.0f;                         // metres

    static engine::Color ColorFor(float share);

protected:
    void OnLateFrame() override;

private:
    kit::ThirdPersonCamera* View() const;
    void Show(engine::SceneObject& bar, const HealthBarAnchor& enemy, const kit::ThirdPersonCamera& view);

    std::vector<std::pair<float, const HealthBarAnchor*>> hurt_;  // this frame's, by distance
};

}  // namespace game
