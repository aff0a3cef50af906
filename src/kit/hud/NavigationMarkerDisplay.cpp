/*
 * Each UI draw picks one navigation marker, projects its point through the camera onto the
 * reference canvas, and moves an image there with the distance as text. CurrentMarker returns null
 * without a camera, so a non-null target in OnDrawUi also means the camera can be dereferenced.
 * The placement and text helpers are static and keep no state.
 */
#include "kit/hud/NavigationMarkerDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "engine/core/Rect.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "kit/KitHooks.h"
#include "kit/LiveSet.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterMotor.h"
#include "kit/hud/NavigationMarker.h"

namespace kit {

glm::vec2 NavigationMarkerDisplay::PlaceOnCanvas(const ThirdPersonCamera& camera, glm::vec3 point, glm::vec2 canvasSize,
                                                 float margin) {
    const ThirdPersonCamera::ScreenPoint seen = camera.WorldToCanvas(point, canvasSize);
    const glm::vec2 low(margin), high = canvasSize - glm::vec2(margin);
    const bool inside = seen.inFront && seen.position.x >= low.x && seen.position.x <= high.x && seen.position.y >= low.y &&
                        seen.position.y <= high.y;
    if (inside) return seen.position;
    // Off screen: from the centre toward the point (away from it when behind), out to the
    // margin's edge.
    const glm::vec2 centre = canvasSize * 0.5f;
    // On a 1000x600 canvas with margin 40, a point seen at (1500, 300) gives toward (1000, 0),
    // half (460, 260) and scale 0.46, so the marker lands at (960, 300).
    glm::vec2 toward = seen.position - centre;
    if (!seen.inFront) toward = -toward;
    if (glm::length(toward) < 1e-4f) toward = glm::vec2(0, 1);  // straight behind: bottom edge
    const glm::vec2 half = centre - glm::vec2(margin);
    // The smaller ratio is the side reached first; the 1e-6 floor avoids dividing by zero when the
    // direction runs along one axis.
    const float scale = std::min(half.x / std::max(std::abs(toward.x), 1e-6f), half.y / std::max(std::abs(toward.y), 1e-6f));
    return centre + toward * scale;
}

// Rounds to whole metres with halves going up, so 12.5 gives "13 m"; negative input shows "0 m".
std::string NavigationMarkerDisplay::FormatDistance(float metres) {
    return std::to_string(static_cast<int>(std::lround(std::max(metres, 0.0f)))) + " m";
}

// The route's points switch their markers on in order and never off: the one switched on
// last is where the player goes next, even while an earlier one is nearer.
NavigationMarker* NavigationMarkerDisplay::CurrentMarker() const {
    auto* set = engine().FindSystem<LiveSet<NavigationMarker>>();
    if (!set || !camera) return nullptr;
    NavigationMarker* newest = nullptr;
    // Each visit overwrites the last, so the result depends on ForEach visiting markers in the
    // order they were switched on.
    set->ForEach([&](NavigationMarker& m) { newest = &m; });
    return newest;
}

void NavigationMarkerDisplay::OnDrawUi() {
    // Retried on every draw until a camera turns up; one already set is kept.
    if (!camera) TakePlayerCamera();
    engine::Image* image = marker ? marker.get() : Get<engine::Image>();
    if (!image) return;
    NavigationMarker* target = CurrentMarker();
    image->SetEnabled(target != nullptr);
    if (distanceText) distanceText->SetEnabled(target != nullptr);
    if (!target) return;
    const glm::vec2 at = PlaceOnCanvas(*camera, target->point(), engine::kReferenceCanvasSize, edgeMargin);
    Place(*image, at);
    if (distanceText) {
        // Measured from what the camera follows, so the camera's own distance behind it doesn't
        // count; the view position is the fallback.
        const float metres =
            glm::distance(target->point(), camera->target ? camera->target->transform().position() : camera->viewPosition());
        distanceText->text = FormatDistance(metres);
    }
}

void NavigationMarkerDisplay::TakePlayerCamera() {
    // A display with its own source never falls back to the hook, even when that source returns
    // null.
    if (playerCamera) {
        camera = playerCamera();
    } else if (const auto& hook = engine().System<KitHooks>().playerCamera) {
        camera = hook();
    }
}

void NavigationMarkerDisplay::Place(engine::Image& image, glm::vec2 canvasPoint) {
    if (auto* rect = image.Get<engine::UiRect>()) rect->MovePivotTo(canvasPoint);
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::NavigationMarkerDisplay, "NavigationMarkerDisplay") {
    SC_FIELD(camera);
    SC_FIELD(marker);
    SC_FIELD(distanceText);
    SC_FIELD(edgeMargin);
}
