#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace kit {

class NavigationMarker;
class ThirdPersonCamera;

// Points the player to the navigation marker switched on last (the route's next point):
// its image sits over the marked point on screen, or on the screen's edge toward it when
// the point is off screen, with the distance beside it. Without a camera of its own it
// takes the game's player camera.
class NavigationMarkerDisplay : public engine::Behaviour {
public:
    engine::Ref<ThirdPersonCamera> camera;
    engine::Ref<engine::Image> marker;  // the image on this object when empty
    engine::Ref<engine::Text> distanceText;
    float edgeMargin = 40.0f;  // canvas pixels kept free at the screen's edge
    // This display's own source of the player camera; when empty the KitHooks one.
    std::function<ThirdPersonCamera*()> playerCamera;

    // Where the marker goes for a point seen by `camera` on a canvas of `canvasSize`:
    // the point itself when on screen, else the edge toward it.
    static glm::vec2 PlaceOnCanvas(const ThirdPersonCamera& camera, glm::vec3 point, glm::vec2 canvasSize, float margin);
    static std::string FormatDistance(float metres);

    NavigationMarker* CurrentMarker() const;

    void OnDrawUi() override;

private:
    void TakePlayerCamera();
    void Place(engine::Image& image, glm::vec2 canvasPoint);
};

}  // namespace kit
