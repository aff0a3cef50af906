#include "engine/navigation/Navigation.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Navigation::Navigation(Engine& engine) : engine_(engine), world_(std::make_unique<NavMeshWorld>(engine)) {
    // Physics goes first at shutdown (it was made first), so this listener never outlives us.
    engine.System<Physics>().world().SetStaticListener(
        [this](Collider& collider, bool added) { world_->StaticChanged(collider, added); });
}

Navigation::~Navigation() = default;

bool Navigation::Build() { return world_->Build(settings); }

// Queries bring the mesh up to date too, so a character motor with no agents about
// still keeps to the current level.
bool Navigation::hasMesh() const {
    world_->BuildIfChanged(settings, true);
    return world_->hasMesh();
}

bool Navigation::SamplePosition(glm::vec3 near, float maxDistance, glm::vec3& onMesh) {
    world_->BuildIfChanged(settings, true);
    return world_->SamplePosition(near, maxDistance, onMesh);
}

glm::vec3 Navigation::MoveAlongSurface(glm::vec3 from, glm::vec3 to) {
    world_->BuildIfChanged(settings, true);
    return world_->MoveAlongSurface(from, to);
}

void Navigation::OnAfterRoutines() {
    world_->BuildIfChanged(settings);
    world_->Update(engine_.time().deltaTime());
}

void Navigation::OnSceneLoaded() { world_->Build(settings); }

}  // namespace engine
