#pragma once

#include <memory>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "app/window/FrameLighting.h"
#include "app/window/GlProgram.h"
#include "app/window/ParticleBatch.h"

namespace desktop {

// Draws a frame's particles over the scene as soft-edged quads: the covering ones blended
// and lit by the scene's light, then the glowing ones added on top. They are tested
// against the depth of what is drawn, but hide nothing themselves.
class ParticlePainter {
public:
    ParticlePainter();
    ~ParticlePainter();
    ParticlePainter(const ParticlePainter&) = delete;
    ParticlePainter& operator=(const ParticlePainter&) = delete;

    void Draw(const ParticleBatch& batch, const glm::mat4& viewProjection, glm::vec3 camera, const glm::mat3& cameraAxes,
              const FrameLighting& lighting);

private:
    void DrawList(const std::vector<ParticleInstance>& instances);

    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0, instances_ = 0;
};

}  // namespace desktop
