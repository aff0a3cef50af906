#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// How a scene (or one level of it) is lit: the sun's colour and where it stands, the
// light of the sky that reaches every surface, the sky's own colours, the fog that
// distance fades into, and how brightly glowing surfaces shine. The window draws with the
// live one activated last, so a level's own lighting, switched on with the level, wins
// over the scene's; without any it draws a plain day.
class SceneLighting : public Component {
public:
    Color sunColor{0.85f, 0.82f, 0.75f, 1};  // its brightness is the sun's strength
    float sunHeading = 230.0f;               // compass direction toward the sun: 0 along +Z, 90 along +X
    float sunElevation = 55.0f;              // above the horizon; at 0 or below there is no sunlight or shadow
    Color ambient{0.35f, 0.38f, 0.45f, 1};   // sky light on every surface, in shadow too
    Color skyTop{0.30f, 0.47f, 0.70f, 1};
    Color skyHorizon{0.66f, 0.75f, 0.84f, 1};
    Color fogColor{0.66f, 0.75f, 0.84f, 1};  // what far things fade into: the horizon's colour looks right
    float fogDensity = 0.012f;               // per metre
    float glow = 1.0f;                       // emission strength: lamps and screens stand out more at night

    // The unit vector from the ground toward the sun.
    glm::vec3 towardSun() const;
    bool sunUp() const { return sunElevation > 0; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace engine
