#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/rendering/Particle.h"

namespace engine {

// Sends particles into the ParticleWorld from its object: `count` at once each time it
// comes on (an explosion, a spark, a puff of dust, a muzzle flash through `Emit`), `rate`
// a second for as long as it is live (gas, smoke, fire), and with `trail` a streak behind
// the object's motion every frame (a bullet's tracer). They start inside the object's
// local box of half size `area` and fly along its local `direction`, up to `spread`
// degrees off it (180: every way), and are then the ParticleWorld's. A Mark lies flat,
// facing along `direction`. With a `rate`, the particles of the first burst start at
// random points of their lives, as if the stream had been running all along.
class ParticleBurst : public Behaviour {
public:
    int count = 12;
    float rate = 0;  // a second, while live
    bool trail = false;
    bool burstOnActivate = true;
    ParticleLook look = ParticleLook::Soft;
    glm::vec2 life{0.4f, 0.8f};   // seconds, at random between
    glm::vec2 speed{1.0f, 3.0f};  // m/s, at random between
    glm::vec3 direction{0, 1, 0};
    float spread = 180.0f;       // degrees
    glm::vec3 area{0};           // metres, each way from the object's centre, in its own axes
    glm::vec2 size{0.3f, 0.6f};  // across, at the start and at the end of a life
    Color startColor{1, 0.8f, 0.4f, 1};
    Color endColor{1, 0.3f, 0.1f, 0};
    float gravity = 0;      // m/s² downward; below zero rises
    float drag = 0;         // share of the speed lost a second
    float swirl = 0;        // m/s of sideways wander
    float stretch = 0.03f;  // Spark: the streak's length in seconds of motion
    float fadeIn = 0;       // share of a life spent coming into sight

    // `count` particles now.
    void Emit();
    void EmitSome(int particles);

protected:
    void OnActivate() override;
    void OnFrame() override;

private:
    Particle Make();
    void EmitScattered(int particles);
    glm::vec3 RandomDirection(const glm::mat3& rotation);

    float owed_ = 0;  // particles of `rate` not yet emitted
    glm::vec3 lastPosition_{0};
};

}  // namespace engine
