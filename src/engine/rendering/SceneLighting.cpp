/*
 * Turns the sun's two angles into a direction and keeps the component on the Rendering system's
 * list while it is live.
 */
#include "engine/rendering/SceneLighting.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/rendering/Rendering.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

glm::vec3 SceneLighting::towardSun() const {
    const float heading = glm::radians(sunHeading), elevation = glm::radians(sunElevation);
    // Heading 90 with elevation 0 gives (1, 0, 0); elevation 90 gives straight up, whatever the
    // heading.
    return {std::sin(heading) * std::cos(elevation), std::sin(elevation), std::cos(heading) * std::cos(elevation)};
}

void SceneLighting::OnActivate() { engine().System<Rendering>().AddLighting(*this); }

void SceneLighting::OnDeactivate() {
    // Without a Rendering system there is no list to leave, and the lookup gives null.
    if (Rendering* rendering = engine().FindSystem<Rendering>()) rendering->RemoveLighting(*this);
}

SC_REGISTER_COMPONENT(SceneLighting, "SceneLighting") {
    SC_FIELD(sunColor);
    SC_FIELD(sunHeading).Unit("° (0 = +Z, 90 = +X)");
    SC_FIELD(sunElevation).Unit("° above the horizon");
    SC_FIELD(ambient);
    SC_FIELD(skyTop);
    SC_FIELD(skyHorizon);
    SC_FIELD(fogColor);
    SC_FIELD(fogDensity).Unit("per m");
    SC_FIELD(glow).Unit("× emission");
}

}  // namespace engine
