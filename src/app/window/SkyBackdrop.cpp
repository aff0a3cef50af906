#include "app/window/SkyBackdrop.h"

namespace desktop {

namespace {

// One triangle over the whole viewport, drawn behind everything.
// One triangle over the whole viewport at the far plane, drawn where nothing else is. The
// view direction through a far-plane point changes linearly across the screen, so the
// vertices work it out and each pixel only normalises it.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vDirection = far.xyz / far.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uFogColor;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDirection);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uSkyHorizon, uSkyTop, sqrt(up));
    // Below the horizon the far ground is lost in the fog.
    sky = mix(sky, uFogColor, clamp((0.02 - dir.y) * 10.0, 0.0, 1.0));
    float toSun = max(dot(dir, uTowardSun), 0.0);
    float haze = toSun * toSun;
    haze *= haze;
    haze *= haze;  // the eighth power: a soft glow round the sun
    sky += uSunColor * (smoothstep(0.9994, 0.9997, toSun) * 2.0 + haze * 0.16);
    fragColor = vec4(sky, 1.0);
}
)";

}  // namespace

SkyBackdrop::SkyBackdrop() : program_(std::make_unique<GlProgram>(kSkyVertex, kSkyFragment)) { glGenVertexArrays(1, &vao_); }

SkyBackdrop::~SkyBackdrop() { glDeleteVertexArrays(1, &vao_); }

void SkyBackdrop::Draw(const glm::mat4& rotationOnlyViewProjection, const FrameLighting& lighting) {
    program_->Use();
    program_->Set("uInverseViewProjection", glm::inverse(rotationOnlyViewProjection));
    program_->Set("uSkyTop", lighting.skyTop);
    program_->Set("uSkyHorizon", lighting.skyHorizon);
    program_->Set("uFogColor", lighting.fogColor);
    program_->Set("uTowardSun", lighting.towardSun);
    program_->Set("uSunColor", lighting.sunColor);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // only where the depth buffer is still clear
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace desktop
