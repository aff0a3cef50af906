/*
 * Splits the world's particles into two instance lists, one to be blended over the scene and one
 * to be added as light, and turns each look into a quad kind and axis for the particle shader.
 * Build empties and refills both lists, so what covering() and glowing() show changes with the
 * next call.
 */
#include "app/window/ParticleBatch.h"

#include <algorithm>

#include "engine/rendering/ParticleWorld.h"

namespace desktop {

namespace {
// These go into axis.w, where the shaders compare them with 0.5 and 1.5, so the values must change
// together with those tests.
constexpr float kSpot = 0, kStreak = 1, kMark = 2;
}  // namespace

void ParticleBatch::Build(const engine::ParticleWorld& world) {
    covering_.clear();
    glowing_.clear();
    for (const engine::Particle& p : world.particles()) {
        const engine::Color c = p.color();
        // Less than about one step of an 8-bit channel (0.004 x 255 = 1.02) would not show, so it
        // costs no instance.
        if (c.a <= 0.004f) continue;
        const glm::vec4 place(p.position, p.size());
        const glm::vec4 color(c.r, c.g, c.b, c.a);
        switch (p.look) {
            case engine::ParticleLook::Soft:
                covering_.push_back({place, glm::vec4(0, 0, 0, kSpot), color});
                break;
            case engine::ParticleLook::Mark:
                covering_.push_back({place, glm::vec4(p.axis, kMark), color});
                break;
            case engine::ParticleLook::Glow:
                glowing_.push_back({place, glm::vec4(0, 0, 0, kSpot), color});
                break;
            // The axis keeps its length, which becomes the streak's: a velocity of (0, 0, 10) with
            // a stretch of 0.05 gives (0, 0, -0.5), half a unit trailing behind.
            case engine::ParticleLook::Spark: {
                // A streak of its own (a tracer), else the way it came in the last moment.
                const glm::vec3 axis = p.axis != glm::vec3(0) ? p.axis : -p.velocity * p.stretch;
                glowing_.push_back({place, glm::vec4(axis, kStreak), color});
                break;
            }
        }
    }
}

}  // namespace desktop
