/*
 * Passes an agent's calls on to the NavMeshWorld behind the engine's NavMesh system, which works
 * on the agent's entry. The component asks to be added when activated and removed when
 * deactivated. Queries test entry_ first and without one answer false, zero or the transform's own
 * position.
 */
#include "engine/navigation/NavAgent.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

namespace {
NavMeshWorld& WorldOf(const Component& c) { return c.engine().System<NavMesh>().world(); }
}  // namespace

void NavAgent::OnActivate() { WorldOf(*this).Add(*this); }

void NavAgent::OnDeactivate() {
    // The system is looked up as a pointer because it may be gone by the time the agent is
    // deactivated; there is then nothing to be removed from.
    if (NavMesh* navigation = engine().FindSystem<NavMesh>()) navigation->world().Remove(*this);
}

bool NavAgent::SetDestination(glm::vec3 target) { return entry_ && WorldOf(*this).SetDestination(*entry_, target); }

glm::vec3 NavAgent::destination() const {
    if (!entry_ || !entry_->hasDestination) return transform().position();
    // The entry's target counts only for an agent in the crowd (crowdIndex 0 or more) whose move
    // has been requested or has ended. Until then the kept destination is the answer.
    return entry_->crowdIndex >= 0 && (entry_->requested || entry_->arrived) ? entry_->target : entry_->destination;
}

bool NavAgent::stopped() const { return entry_ && entry_->stopped; }

void NavAgent::SetStopped(bool stopped) {
    if (entry_) WorldOf(*this).SetStopped(*entry_, stopped);
}

float NavAgent::remainingDistance() const { return entry_ ? WorldOf(*this).RemainingDistance(*entry_) : 0; }

bool NavAgent::hasPath() const { return entry_ && WorldOf(*this).HasPath(*entry_); }

bool NavAgent::pathPending() const { return entry_ && WorldOf(*this).PathPending(*entry_); }

glm::vec3 NavAgent::velocity() const { return entry_ ? WorldOf(*this).Velocity(*entry_) : glm::vec3(0); }

bool NavAgent::Warp(glm::vec3 position) {
    if (!entry_) {
        // Without an entry the position is set exactly as given, not moved to the mesh, and false
        // says so.
        transform().SetPosition(position);
        return false;
    }
    return WorldOf(*this).Warp(*entry_, position);
}

void NavAgent::ResetPath() {
    if (entry_) WorldOf(*this).ResetPath(*entry_);
}

bool NavAgent::onMesh() const { return entry_ && WorldOf(*this).OnMesh(*entry_); }

}  // namespace engine

SC_REGISTER_COMPONENT(engine::NavAgent, "NavAgent") {
    SC_FIELD(speed).Unit("m/s");
    SC_FIELD(angularSpeed).Unit("°/s");
    SC_FIELD(acceleration).Unit("m/s²");
    SC_FIELD(stoppingDistance).Unit("m");
    SC_FIELD(radius).Unit("m");
    SC_FIELD(height).Unit("m");
    SC_FIELD(hoverHeight);
    SC_FIELD(turnAlongPath);
    SC_METHOD(ResetPath);
    SC_METHOD(SetStopped);
}
