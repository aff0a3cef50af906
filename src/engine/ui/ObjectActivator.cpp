#include "engine/ui/ObjectActivator.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

void ObjectActivator::SetActive(bool active) { gameObject().SetActive(active); }

}  // namespace engine

SC_REGISTER_COMPONENT(engine::ObjectActivator, "ObjectActivator") {
    r.Method("SetActive", &engine::ObjectActivator::SetActive);
}
