/*
 * Enters the marker in the engine's shared LiveSet while it is active, which is where the display
 * searches for the nearest one.
 */
#include "kit/hud/NavigationMarker.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "kit/LiveSet.h"

namespace kit {

glm::vec3 NavigationMarker::point() const { return transform().position() + offset; }

void NavigationMarker::OnActivate() { LiveSet<NavigationMarker>::Of(engine()).Add(*this); }

void NavigationMarker::OnDeactivate() {
    // The set may be absent, and then there is nothing to leave.
    if (auto* set = engine().FindSystem<LiveSet<NavigationMarker>>()) set->Remove(*this);
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::NavigationMarker, "NavigationMarker") { SC_FIELD(offset); }
