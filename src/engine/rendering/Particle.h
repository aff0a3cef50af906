#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

// How a particle is drawn: a soft puff (smoke, dust, gas) lit by the scene; a glowing
// spot that adds light (fire, flashes); a glowing streak along its motion (sparks,
// tracers); or a flat mark lying on a surface (bullet holes, scorch marks).
enum class ParticleLook : std::uint8_t { Soft, Glow, Spark, Mark };

// One particle of the ParticleWorld: where it is and goes, how long it has and how its
// size and colour change over that time.
struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    glm::vec3 axis{0};  // Spark: a fixed streak (tracers; zero: along the motion); Mark: the surface's normal
    float age = 0;
    float life = 1;                          // seconds
    float startSize = 0.2f, endSize = 0.2f;  // metres across
    Color startColor, endColor;
    float gravity = 0;      // m/s² downward; below zero rises
    float drag = 0;         // share of the speed lost a second
    float swirl = 0;        // m/s of slow sideways wander (gas, smoke)
    float stretch = 0.03f;  // Spark without an axis: the streak's length in seconds of motion
    float phase = 0;        // where its wander starts, 0..1
    float fadeIn = 0;       // share of its life spent coming into sight (gas puffs)
    ParticleLook look = ParticleLook::Soft;

    float progress() const { return life > 0 ? age / life : 1.0f; }
    float size() const { return startSize + (endSize - startSize) * progress(); }
    Color color() const {
        Color c = Color::Lerp(startColor, endColor, progress());
        if (fadeIn > 0 && progress() < fadeIn) c.a *= progress() / fadeIn;
        return c;
    }
};

}  // namespace engine

SC_ENUM_NAMES(engine::ParticleLook, {engine::ParticleLook::Soft, "Soft"}, {engine::ParticleLook::Glow, "Glow"},
              {engine::ParticleLook::Spark, "Spark"}, {engine::ParticleLook::Mark, "Mark"});
