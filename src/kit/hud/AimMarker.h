#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace kit {

class ThirdPersonCamera;

// The crosshair: white while the game wants it shown, fully transparent otherwise, and
// red over both while the camera's aim ray rests on an enemy.
class AimMarker : public engine::Behaviour {
public:
    engine::Ref<ThirdPersonCamera> camera;
    engine::Ref<engine::Image> marker;  // the image on this object when empty
    // This marker's own source of the game's aim flag; when empty the KitHooks one, and
    // without either the marker counts as wanted.
    std::function<bool()> aimFlag;

    // The colour for a state, the whole rule in one place.
    static engine::Color ColorFor(bool aimWanted, bool enemyInSight);

    void OnDrawUi() override;

private:
    bool AimWanted();
};

}  // namespace kit
