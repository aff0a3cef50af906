/*
 * Passes queries, fixed steps and scene changes from the engine to the PhysicsWorld it owns; of
 * the simulation's settings it keeps only gravity.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Physics::Physics(Engine& /*engine*/) : world_(std::make_unique<PhysicsWorld>()) {}

// Defined here because unique_ptr needs the complete PhysicsWorld type to delete it, and the
// header only declares it.
Physics::~Physics() = default;

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RayHit& hit, bool hitTriggers,
                      const SceneObject* ignore) {
    return world_->Raycast(origin, direction, maxDistance, hit, hitTriggers, ignore);
}

std::vector<RayHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool hitTriggers,
                                        const SceneObject* ignore) {
    return world_->RaycastAll(origin, direction, maxDistance, hitTriggers, ignore);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 centre, float radius, bool includeTriggers) {
    return world_->OverlapSphere(centre, radius, includeTriggers);
}

// Gravity is handed over anew on every step, so a change counts from the next one.
void Physics::OnPhysicsStep(float fixedDelta) { world_->Step(fixedDelta, gravity); }

// The flag stays set until OnSceneLoaded clears it, so the two calls must come as a pair.
void Physics::OnSceneUnloading() { world_->SetUnloading(true); }

void Physics::OnSceneLoaded() { world_->SetUnloading(false); }

}  // namespace engine
