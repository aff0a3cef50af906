#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/rendering/Particle.h"
#include "engine/util/Random.h"

namespace engine {

class Engine;

// Every particle in play: emitted by ParticleBursts and by code (tracers), moved once a
// frame by the frame's scaled time, so effects slow down with the game, and gone when
// their life is over or the scene changes. Particles are only looks: they touch nothing
// and have their own random numbers, so a run plays the same with or without them.
class ParticleWorld : public EngineSystem {
public:
    static constexpr std::size_t kCapacity = 12000;  // beyond this, new particles are not made

    explicit ParticleWorld(Engine& engine);

    // Off (the player's effects setting): nothing is emitted and what was in play goes.
    void SetEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    void Emit(const Particle& particle);
    // A glowing streak from `from` to `to` that fades over `life` seconds (a tracer).
    void EmitStreak(glm::vec3 from, glm::vec3 to, Color color, float width, float life);
    // Moves every particle on by `delta` seconds and drops those whose life is over.
    void Advance(float delta);
    void Clear() { particles_.clear(); }

    const std::vector<Particle>& particles() const { return particles_; }
    Random& random() { return random_; }

    void OnAfterRoutines() override;
    void OnSceneUnloading() override { Clear(); }

private:
    Engine& engine_;
    std::vector<Particle> particles_;
    Random random_{0x5EED0F5A4Bull};
    bool enabled_ = true;
};

}  // namespace engine
