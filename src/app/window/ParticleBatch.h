#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {
class ParticleWorld;
}

namespace desktop {

// What the GPU needs of one particle: `place` is its position and size across, `axis`
// its streak or its mark's normal with the kind of quad in w (0 a spot facing the view,
// 1 a streak, 2 a flat mark), `color` its colour now.
struct ParticleInstance {
    glm::vec4 place;
    glm::vec4 axis;
    glm::vec4 color;
};

// The particles of one frame for drawing: the ones that cover what is behind them
// (smoke, dust, marks) apart from the ones that add light (fire, sparks, tracers).
class ParticleBatch {
public:
    void Build(const engine::ParticleWorld& world);

    const std::vector<ParticleInstance>& covering() const { return covering_; }
    const std::vector<ParticleInstance>& glowing() const { return glowing_; }
    std::size_t size() const { return covering_.size() + glowing_.size(); }

private:
    std::vector<ParticleInstance> covering_;
    std::vector<ParticleInstance> glowing_;
};

}  // namespace desktop
