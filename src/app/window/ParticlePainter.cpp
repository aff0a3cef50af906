/*
 * Expands each particle instance into a four-cornered quad on the GPU and draws the two lists of a
 * ParticleBatch in two passes. The constructor records the instance layout in a vertex array; Draw
 * sets the shared uniforms and state, then calls DrawList once per list with its own blend
 * function. Both lists go through the same buffer one after the other. It expects the scene's
 * depth to be in place already, and a current GL context from construction to destruction.
 */
#include "app/window/ParticlePainter.h"

#include <cstddef>

namespace desktop {

namespace {

// The corner comes from gl_VertexID: vertices 0 to 3 give (-1,-1), (1,-1), (-1,1) and (1,1), a
// triangle strip. On a streak, c.y = -1 lies at the particle and c.y = 1 at the far end of the
// axis. A mark crosses its normal with the y axis unless the two nearly line up, as on a floor
// with normal (0,1,0), where the product would vanish and x is used instead.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 aPlace;
layout(location = 1) in vec4 aAxis;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
flat out float vKind;
void main() {
    vec2 c = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    float halfSize = aPlace.w * 0.5;
    vec3 world;
    if (aAxis.w < 0.5) {
        world = aPlace.xyz + (uRight * c.x + uUp * c.y) * halfSize;
    } else if (aAxis.w < 1.5) {
        // A streak from the particle along its axis, as wide as its size, turned to the view.
        vec3 along = aAxis.xyz;
        vec3 side = cross(along, aPlace.xyz - uCamera);
        side = length(side) > 1e-6 ? normalize(side) : uRight;
        world = aPlace.xyz + along * (c.y * 0.5 + 0.5) + side * c.x * halfSize;
    } else {
        // Flat on a surface, a hair in front of it.
        vec3 n = normalize(aAxis.xyz);
        vec3 u = normalize(cross(n, abs(n.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
        vec3 v = cross(n, u);
        world = aPlace.xyz + n * 0.015 + (u * c.x + v * c.y) * halfSize;
    }
    vCorner = c;
    vColor = aColor;
    vWorld = world;
    vKind = aAxis.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A spot halfway out in squared radius (r2 = 0.5) keeps 0.5 squared, a quarter of its strength; a
// streak falls from 1 at the particle to 0.4 at its tail. Fog dims glowing particles toward black,
// since adding the fog's colour would brighten the haze, while covering ones blend into that
// colour.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
flat in float vKind;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uLight;   // what lights a covering particle: the sky and some sun
uniform float uGlowing;
out vec4 fragColor;
void main() {
    float edge;
    if (vKind > 0.5 && vKind < 1.5) {
        // Across the streak soft, along it fading toward the tail.
        edge = (1.0 - vCorner.x * vCorner.x) * (1.0 - 0.6 * (vCorner.y * 0.5 + 0.5));
    } else {
        float r2 = dot(vCorner, vCorner);
        edge = vKind > 1.5 ? smoothstep(1.0, 0.6, r2) : clamp(1.0 - r2, 0.0, 1.0);
        edge *= edge;
    }
    float f = length(vWorld - uCamera) * uFogDensity;
    float fog = 1.0 - exp(-f * f);
    float alpha = vColor.a * edge;
    if (uGlowing > 0.5) {
        fragColor = vec4(vColor.rgb * alpha * (1.0 - fog), 1.0);
    } else {
        fragColor = vec4(mix(vColor.rgb * uLight, uFogColor, fog), alpha);
    }
}
)";

}  // namespace

ParticlePainter::ParticlePainter() : program_(std::make_unique<GlProgram>(kParticleVertex, kParticleFragment)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // In the order of the shader's locations 0 to 2; each is a vec4, so one loop describes them
    // all.
    const std::size_t offsets[3] = {offsetof(ParticleInstance, place), offsetof(ParticleInstance, axis),
                                    offsetof(ParticleInstance, color)};
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<void*>(offsets[i]));
        // One step per instance, not per vertex, so all four corners read the same particle.
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
}

ParticlePainter::~ParticlePainter() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &instances_);
}

void ParticlePainter::DrawList(const std::vector<ParticleInstance>& instances) {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Replaces the whole store, so the second list can reuse the buffer right after the first has
    // been drawn from it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)), instances.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances.size()));
}

void ParticlePainter::Draw(const ParticleBatch& batch, const glm::mat4& viewProjection, glm::vec3 camera,
                           const glm::mat3& cameraAxes, const FrameLighting& lighting) {
    if (batch.size() == 0) return;
    program_->Use();
    program_->Set("uViewProjection", viewProjection);
    program_->Set("uCamera", camera);
    program_->Set("uRight", cameraAxes[0]);
    program_->Set("uUp", cameraAxes[1]);
    program_->Set("uFogColor", lighting.fogColor);
    program_->Set("uFogDensity", lighting.fogDensity);
    program_->Set("uLight", lighting.ambient * 1.1f + lighting.sunColor * 0.55f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Particles are tested against the scene's depth but write none, or the clear corners of one
    // quad would cut holes in those behind it.
    glDepthMask(GL_FALSE);
    // Streaks and marks can turn either side to the camera, so neither winding may be dropped.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(vao_);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_->Set("uGlowing", 0.0f);
    DrawList(batch.covering());
    // The glow shader has already multiplied its colour by alpha, so it is added as it is.
    glBlendFunc(GL_ONE, GL_ONE);
    program_->Set("uGlowing", 1.0f);
    DrawList(batch.glowing());

    glBindVertexArray(0);
    // Alpha blending and depth writes are put back for whatever is drawn next; culling stays off.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
}

}  // namespace desktop
