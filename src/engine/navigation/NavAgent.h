#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

struct AgentEntry;

// Walks its object over the navigation mesh toward a destination, steering round
// obstacles and other agents (a Detour crowd underneath). The crowd moves agents once a
// frame after routines, by scaled time, and writes their positions to the transform
// (plus hoverHeight, for agents that hover above the mesh). Setting the transform moves the
// agent there, as Warp does.
//
// An agent slows down to stop `stoppingDistance` short of its destination; arriving ends
// its path. A stopped agent holds its place exactly (others steer round it) and resumes
// its path when let go.
class NavAgent : public Behaviour {
public:
    float speed = 3.5f;
    float angularSpeed = 120;  // degrees per second
    float acceleration = 8;
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;
    float hoverHeight = 0;
    bool turnAlongPath = true;

    // False when the agent is not on the mesh or there is no walkable point near `target`;
    // the destination is kept and taken up once the agent is placed.
    bool SetDestination(glm::vec3 target);
    glm::vec3 destination() const;
    bool stopped() const;
    void SetStopped(bool stopped);
    // Along the path; straight-line while the path is still being found; 0 with no path.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    glm::vec3 velocity() const;
    // Moves the agent to the nearest mesh point at `position`; false when there is none.
    bool Warp(glm::vec3 position);
    void ResetPath();
    bool onMesh() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class NavMeshWorld;
    AgentEntry* entry_ = nullptr;
};

}  // namespace engine
