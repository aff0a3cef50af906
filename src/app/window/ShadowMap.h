#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace desktop {

// The sun's depth picture of the ground around the view, for shadows: a square of
// `kReach` metres each way centred a little ahead of the camera, seen straight along the
// sunlight. The square moves in whole texels, so shadow edges stay still while the
// camera moves.
class ShadowMap {
public:
    static constexpr int kSize = 1536;       // texels each way
    static constexpr float kReach = 28.0f;   // metres from the centre to the edge
    static constexpr float kDepth = 160.0f;  // metres of height the sun's view covers

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // World to the sun's clip space for a view at `camera` looking along `forward`.
    static glm::mat4 LightMatrix(glm::vec3 camera, glm::vec3 forward, glm::vec3 towardSun);

    // Renders into the map until End; the caller draws the shapes that cast.
    void Begin();
    void End(GLint viewportX, GLint viewportY, GLsizei width, GLsizei height);
    GLuint texture() const { return depth_; }

private:
    GLuint framebuffer_ = 0, depth_ = 0;
};

}  // namespace desktop
