#pragma once

#include <memory>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "app/window/FrameLighting.h"
#include "app/window/GlProgram.h"

namespace desktop {

// The sky behind everything: worked out per pixel from the direction it looks in, so it
// has no facets: the horizon's colour deepening to the zenith's, the sun's disc and its
// haze, and the fog colour below the horizon.
class SkyBackdrop {
public:
    SkyBackdrop();
    ~SkyBackdrop();
    SkyBackdrop(const SkyBackdrop&) = delete;
    SkyBackdrop& operator=(const SkyBackdrop&) = delete;

    // `rotationOnlyViewProjection`: the view's projection times its rotation alone. Drawn
    // after the opaque shapes, it covers only what they left clear.
    void Draw(const glm::mat4& rotationOnlyViewProjection, const FrameLighting& lighting);

private:
    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0;
};

}  // namespace desktop
