/*
 * Builds particles from a burst's settings and hands them to the engine's ParticleWorld, which
 * moves them from then on. Coming on emits a plain burst or, with a rate, one spread over the
 * particles' lives; after that, OnFrame adds what the rate owes and one streak for the motion
 * since the last frame. Both ways go through Make, which draws from the ParticleWorld's random
 * numbers. Between frames only owed_ and lastPosition_ carry over.
 */
#include "engine/rendering/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/rendering/ParticleWorld.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

namespace {
// The two ends may come in either order: (3, 1) draws between 1 and 3 just as (1, 3) does.
float Between(Random& random, glm::vec2 range) { return random.Range(std::min(range.x, range.y), std::max(range.x, range.y)); }
}  // namespace

void ParticleBurst::OnActivate() {
    // Starting from here keeps the first streak from reaching back to where the object was when it
    // was last live.
    lastPosition_ = transform().position();
    owed_ = 0;
    if (!burstOnActivate) return;
    if (rate > 0) {
        EmitScattered(count);
    } else {
        Emit();
    }
}

void ParticleBurst::Emit() { EmitSome(count); }

void ParticleBurst::EmitSome(int particles) {
    ParticleWorld& world = engine().System<ParticleWorld>();
    if (!world.enabled()) return;
    for (int i = 0; i < particles; ++i) world.Emit(Make());
}

void ParticleBurst::EmitScattered(int particles) {
    ParticleWorld& world = engine().System<ParticleWorld>();
    if (!world.enabled()) return;
    for (int i = 0; i < particles; ++i) {
        Particle p = Make();
        // The skipped time is covered in a straight line: at 2 m/s an age of 0.5 s starts the
        // particle 1 m along. Stopping at 0.9 of the life leaves each one some time to be seen.
        p.age = world.random().Range(0.0f, p.life * 0.9f);
        p.position += p.velocity * p.age;
        world.Emit(p);
    }
}

void ParticleBurst::OnFrame() {
    const glm::vec3 position = transform().position();
    if (!engine().System<ParticleWorld>().enabled()) {
        // Effects off: nothing to make, but a trail picks up from here when they come back.
        lastPosition_ = position;
        return;
    }
    if (rate > 0) {
        // The fraction is carried over, so low rates still come out right: 30 a second at 0.02 s a
        // frame owes 0.6, then 1.2, which emits one and keeps 0.2.
        owed_ += rate * time().delta();
        const int due = static_cast<int>(owed_);
        owed_ -= static_cast<float>(due);
        EmitSome(due);
    }
    if (trail && time().delta() > 0 && position != lastPosition_) {
        // Make supplies the looks and the life; place, axis and velocity are then replaced, so the
        // streak spans exactly this frame's motion.
        Particle p = Make();
        p.position = lastPosition_;
        p.axis = position - lastPosition_;
        p.velocity = glm::vec3(0);
        engine().System<ParticleWorld>().Emit(p);
    }
    lastPosition_ = position;
}

glm::vec3 ParticleBurst::RandomDirection(const glm::mat3& rotation) {
    Random& random = engine().System<ParticleWorld>().random();
    // A direction of zero length cannot be normalized, so it falls back to world up.
    const glm::vec3 axis = glm::length(direction) > 1e-5f ? glm::normalize(rotation * direction) : glm::vec3(0, 1, 0);
    // Uniform over the cap of the sphere within `spread` of the axis.
    const float cosMax = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    // z is the cosine of the angle off the axis. Drawing it evenly gives equal areas equal
    // chances, where an even angle would crowd the axis; a spread of 90 gives 0 to 1.
    const float z = random.Range(cosMax, 1.0f);
    const float a = random.Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(1.0f - z * z, 0.0f));
    // The helper must not be parallel to the axis, or the cross product below would vanish.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
    return axis * z + (u * std::cos(a) + v * std::sin(a)) * r;
}

Particle ParticleBurst::Make() {
    Random& random = engine().System<ParticleWorld>().random();
    const glm::mat4 world = transform().worldMatrix();
    // Normalizing the columns drops the object's scale, so an `area` of 2 stays 2 m on an object
    // scaled by 3.
    const glm::mat3 rotation(glm::normalize(glm::vec3(world[0])), glm::normalize(glm::vec3(world[1])),
                             glm::normalize(glm::vec3(world[2])));
    Particle p;
    const glm::vec3 local(random.Range(-area.x, area.x), random.Range(-area.y, area.y), random.Range(-area.z, area.z));
    p.position = glm::vec3(world * glm::vec4(0, 0, 0, 1)) + rotation * local;
    p.velocity = RandomDirection(rotation) * Between(random, speed);
    // A mark lies flat, facing along `direction` (the surface's normal).
    if (look == ParticleLook::Mark)
        p.axis = glm::length(direction) > 1e-5f ? glm::normalize(rotation * direction) : glm::vec3(0, 1, 0);
    p.life = Between(random, life);
    p.startSize = size.x;
    p.endSize = size.y;
    p.startColor = startColor;
    p.endColor = endColor;
    p.gravity = gravity;
    p.drag = drag;
    p.swirl = swirl;
    p.stretch = stretch;
    p.phase = random.value();
    p.fadeIn = fadeIn;
    p.look = look;
    return p;
}

// The running state, owed_ and lastPosition_, is not listed: OnActivate sets it afresh.
SC_REGISTER_COMPONENT(ParticleBurst, "ParticleBurst") {
    SC_FIELD(count);
    SC_FIELD(rate).Unit("/s");
    SC_FIELD(trail);
    SC_FIELD(burstOnActivate);
    SC_FIELD(look);
    SC_FIELD(life).Unit("s (from, to)");
    SC_FIELD(speed).Unit("m/s (from, to)");
    SC_FIELD(direction);
    SC_FIELD(spread).Unit("°");
    SC_FIELD(area).Unit("m each way");
    SC_FIELD(size).Unit("m (start, end)");
    SC_FIELD(startColor);
    SC_FIELD(endColor);
    SC_FIELD(gravity).Unit("m/s²");
    SC_FIELD(drag).Unit("/s");
    SC_FIELD(swirl).Unit("m/s");
    SC_FIELD(stretch).Unit("s");
    SC_FIELD(fadeIn).Unit("share of a life");
    SC_METHOD(Emit);
}

}  // namespace engine
