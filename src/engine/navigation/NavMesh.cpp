#include "engine/navigation/NavMesh.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

NavMesh::NavMesh(Engine& engine) : engine_(engine), world_(std::make_unique<NavMeshWorld>(engine)) {
    world_->SetCacheFolder(engine.cacheFolder());
    // Physics goes first at shutdown (it was made first), so this listener never outlives us.
    engine.System<Physics>().world().SetStaticListener(
        [this](Collider& collider, bool added) { world_->StaticChanged(collider, added); });
}

NavMesh::~NavMesh() = default;

bool NavMesh::Build() { return world_->Build(settings); }

void NavMesh::SetCacheFolder(std::filesystem::path folder) { world_->SetCacheFolder(std::move(folder)); }

const std::filesystem::path& NavMesh::cacheFolder() const { return world_->cacheFolder(); }

// Queries bring the mesh up to date too, so a character motor with no agents about
// still keeps to the current level.
bool NavMesh::hasMesh() const {
    world_->BuildIfChanged(settings, true);
    return world_->hasMesh();
}

bool NavMesh::NearestPoint(glm::vec3 near, float maxDistance, glm::vec3& onMesh) {
    world_->BuildIfChanged(settings, true);
    return world_->NearestPoint(near, maxDistance, onMesh);
}

glm::vec3 NavMesh::MoveAlongSurface(glm::vec3 from, glm::vec3 to) {
    world_->BuildIfChanged(settings, true);
    return world_->MoveAlongSurface(from, to);
}

bool NavMesh::FindPath(glm::vec3 from, glm::vec3 to, float maxOffMesh, std::vector<glm::vec3>& corners) {
    world_->BuildIfChanged(settings, true);
    return world_->FindPath(from, to, maxOffMesh, corners);
}

std::vector<std::vector<glm::vec3>> NavMesh::WalkablePolygons() {
    world_->BuildIfChanged(settings, true);
    return world_->WalkablePolygons();
}

void NavMesh::OnAfterRoutines() {
    world_->BuildIfChanged(settings);
    world_->Update(engine_.time().delta());
}

void NavMesh::OnSceneLoaded() { world_->Build(settings); }

}  // namespace engine
