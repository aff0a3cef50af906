#pragma once

namespace desktop {

// What the player may turn down on a slow machine; both on unless asked otherwise.
struct GraphicsSettings {
    bool shadows = true;  // the sun's shadow map
    bool effects = true;  // particles: flashes, sparks, smoke, dust, gas
};

}  // namespace desktop
