/*
 * Gives an agent component its navigation calls by handing them to the NavMeshWorld of the
 * Navigation system, together with the agent's entry. Enabling adds the agent to that world and
 * disabling removes it. While entry_ is null, commands other than Warp do nothing and queries give
 * a neutral answer, so callers need not check first.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

namespace {
NavMeshWorld& WorldOf(const Component& c) { return c.engine().System<Navigation>().world(); }
}  // namespace

void NavMeshAgent::OnEnable() { WorldOf(*this).Add(*this); }

void NavMeshAgent::OnDisable() {
    // OnEnable takes the system as a reference, but here it may already be gone, so a null result
    // skips the removal.
    if (Navigation* navigation = engine().FindSystem<Navigation>()) navigation->world().Remove(*this);
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
    // With no entry the target is not kept anywhere: the call returns false and must be made again
    // later.
    return entry_ && WorldOf(*this).SetDestination(*entry_, target);
}

glm::vec3 NavMeshAgent::destination() const {
    if (!entry_ || !entry_->hasDestination) return transform().position();
    // An agent outside the crowd (crowdIndex below 0) reports the destination it was given. In the
    // crowd, once the move is requested or finished, it reports the entry's target instead.
    return entry_->crowdIndex >= 0 && (entry_->requested || entry_->arrived) ? entry_->target : entry_->destination;
}

bool NavMeshAgent::isStopped() const { return entry_ && entry_->stopped; }

void NavMeshAgent::SetStopped(bool stopped) {
    if (entry_) WorldOf(*this).SetStopped(*entry_, stopped);
}

float NavMeshAgent::remainingDistance() const { return entry_ ? WorldOf(*this).RemainingDistance(*entry_) : 0; }

bool NavMeshAgent::hasPath() const { return entry_ && WorldOf(*this).HasPath(*entry_); }

bool NavMeshAgent::pathPending() const { return entry_ && WorldOf(*this).PathPending(*entry_); }

glm::vec3 NavMeshAgent::velocity() const { return entry_ ? WorldOf(*this).Velocity(*entry_) : glm::vec3(0); }

bool NavMeshAgent::Warp(glm::vec3 position) {
    // The transform still moves when there is no entry, to the exact position and without a search
    // for the mesh.
    if (!entry_) {
        transform().SetPosition(position);
        return false;
    }
    return WorldOf(*this).Warp(*entry_, position);
}

void NavMeshAgent::ResetPath() {
    if (entry_) WorldOf(*this).ResetPath(*entry_);
}

bool NavMeshAgent::isOnNavMesh() const { return entry_ && WorldOf(*this).OnMesh(*entry_); }

}  // namespace engine

SC_REGISTER_COMPONENT(engine::NavMeshAgent, "NavMeshAgent") {
    r.Field("speed", &engine::NavMeshAgent::speed);
    r.Field("angularSpeed", &engine::NavMeshAgent::angularSpeed);
    r.Field("acceleration", &engine::NavMeshAgent::acceleration);
    r.Field("stoppingDistance", &engine::NavMeshAgent::stoppingDistance);
    r.Field("radius", &engine::NavMeshAgent::radius);
    r.Field("height", &engine::NavMeshAgent::height);
    r.Field("baseOffset", &engine::NavMeshAgent::baseOffset);
    r.Field("updateRotation", &engine::NavMeshAgent::updateRotation);
    r.Method("ResetPath", &engine::NavMeshAgent::ResetPath);
    r.Method("SetStopped", &engine::NavMeshAgent::SetStopped);
}
