/*
 * Looks the struck object up through the collider on each call, so the collider must still exist
 * then.
 */
#include "engine/physics/RayHit.h"

#include "engine/physics/Collider.h"

namespace engine {

SceneObject* RayHit::object() const { return collider ? &collider->object() : nullptr; }

}  // namespace engine
