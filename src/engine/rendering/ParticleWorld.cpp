/*
 * Keeps the live particles in one vector: Emit appends to it, and Advance ages, moves and drops
 * them by the frame's delta.
 */
#include "engine/rendering/ParticleWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"

namespace engine {

ParticleWorld::ParticleWorld(Engine& engine) : engine_(engine) { particles_.reserve(1024); }

void ParticleWorld::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) Clear();
}

void ParticleWorld::Emit(const Particle& particle) {
    // Written as a negation so that a NaN life is turned away too: no age would ever reach it.
    if (!enabled_ || particles_.size() >= kCapacity || !(particle.life > 0)) return;
    particles_.push_back(particle);
}

void ParticleWorld::EmitStreak(glm::vec3 from, glm::vec3 to, Color color, float width, float life) {
    Particle p;
    p.position = from;
    p.axis = to - from;
    p.life = life;
    p.startSize = p.endSize = width;
    p.startColor = color;
    p.endColor = {color.r, color.g, color.b, 0};
    p.look = ParticleLook::Spark;
    Emit(p);
}

void ParticleWorld::Advance(float delta) {
    if (delta <= 0 || particles_.empty()) return;
    for (Particle& p : particles_) {
        p.age += delta;
        p.velocity.y -= p.gravity * delta;
        // The floor stops a long step from reversing the motion: drag 3 over 0.5 s would otherwise
        // give a factor of -0.5.
        p.velocity *= std::max(1.0f - p.drag * delta, 0.0f);
        glm::vec3 wander(0);
        if (p.swirl != 0) {
            const float a = glm::two_pi<float>() * p.phase + p.age * 0.9f;
            // The wander moves the position and never enters the velocity, so it neither builds up
            // nor is slowed by drag.
            wander = glm::vec3(std::sin(a), 0.3f * std::sin(a * 1.7f), std::cos(a * 0.8f)) * p.swirl;
        }
        p.position += (p.velocity + wander) * delta;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleWorld::OnAfterRoutines() { Advance(engine_.time().delta()); }

}  // namespace engine
