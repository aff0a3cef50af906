#include "kit/hud/AimMarker.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "kit/KitHooks.h"
#include "kit/camera/ThirdPersonCamera.h"

namespace kit {

engine::Color AimMarker::ColorFor(bool aimWanted, bool enemyInSight) {
    // The red one is drawn over whatever the white one is, so red alone decides.
    if (enemyInSight) return engine::Color::Red();
    return aimWanted ? engine::Color::White() : engine::Color::Clear();
}

// After every OnLateFrame, so the camera's aim ray of this frame has been cast.
void AimMarker::OnDrawUi() {
    engine::Image* image = marker ? marker.get() : Get<engine::Image>();
    if (!image) return;
    image->color = ColorFor(AimWanted(), camera && camera->enemyInSight());
}

bool AimMarker::AimWanted() {
    if (aimFlag) return aimFlag();
    if (const auto& hook = engine().System<KitHooks>().aimFlag) return hook();
    return true;
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::AimMarker, "AimMarker") {
    SC_FIELD(camera);
    SC_FIELD(marker);
}
