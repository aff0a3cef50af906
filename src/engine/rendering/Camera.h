#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// A view into the scene from its object's transform: looks along the object's forward
// (+Z) with its up (+Y). The window shows the scene through a live camera when no
// player or cut-scene camera holds the view (menus, show scenes); the background fills
// what no shape covers.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.0f;
    Color background{0.46f, 0.58f, 0.70f, 1.0f};
};

}  // namespace engine
