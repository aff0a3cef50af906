#include "app/window/SkyBackdrop.h"

namespace desktop {

namespace {

// One triangle over the whole viewport, drawn behind everything.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vClip;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vClip = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vClip;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uFogColor;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uSkyHorizon, uSkyTop, pow(up, 0.55));
    // Below the horizon the far ground is lost in the fog.
    sky = mix(sky, uFogColor, smoothstep(0.02, -0.08, dir.y));
    float toSun = max(dot(dir, uTowardSun), 0.0);
    sky += uSunColor * (pow(toSun, 900.0) * 2.0 + pow(toSun, 12.0) * 0.18);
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
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace desktop
