/*
 * Passes a boolean on to the owning object's activation, and registers the method for binding by
 * name.
 */
#include "engine/ui/ObjectActivator.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

void ObjectActivator::Activate(bool active) { object().Activate(active); }

}  // namespace engine

SC_REGISTER_COMPONENT(engine::ObjectActivator, "ObjectActivator") { SC_METHOD(Activate); }
