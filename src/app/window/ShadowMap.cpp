/*
 * Keeps a depth-only framebuffer for the sun's view and computes the matrix that maps the world
 * into it. Begin redirects drawing into the map and End hands it back to the default framebuffer,
 * so the casters' draw calls belong between the two. LightMatrix touches no GL state.
 */
#include "app/window/ShadowMap.h"

#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

namespace desktop {

ShadowMap::ShadowMap() {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Compared in the lookup, with linear filtering: each lookup is a soft 2 x 2 test.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so nothing is drawn to or read from one.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor doesn't run when a constructor throws, so both objects are released here.
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &depth_);
        throw std::runtime_error("the shadow map's framebuffer is incomplete");
    }
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depth_);
}

glm::mat4 ShadowMap::LightMatrix(glm::vec3 camera, glm::vec3 forward, glm::vec3 towardSun) {
    // Most of what the camera sees lies ahead of it, on the ground.
    glm::vec3 flat(forward.x, 0, forward.z);
    // Looking straight up or down leaves no level direction to normalise, so +Z stands in.
    flat = glm::length(flat) > 1e-3f ? glm::normalize(flat) : glm::vec3(0, 0, 1);
    const glm::vec3 centre = camera + flat * (kReach * 0.5f);
    // lookAt needs an up vector that isn't parallel to the view, which +Y would be under an
    // overhead sun.
    const glm::vec3 up = std::abs(towardSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // With the eye at the origin this only rotates, so the texel grid doesn't shift with the
    // camera.
    const glm::mat4 look = glm::lookAt(glm::vec3(0), -towardSun, up);
    // The centre in the sun's frame, snapped to whole texels.
    glm::vec3 at = glm::vec3(look * glm::vec4(centre, 1));
    // 56 m over 1536 texels is about 0.0365 m; an `at.x` of 1.0 snaps down to 27 texels, about
    // 0.984.
    const float texel = 2.0f * kReach / static_cast<float>(kSize);
    at.x = std::floor(at.x / texel) * texel;
    at.y = std::floor(at.y / texel) * texel;
    // The view looks down -Z, so depths are negated: `at.z` = -10 gives a range of -70 to 90.
    const glm::mat4 projection =
        glm::ortho(at.x - kReach, at.x + kReach, at.y - kReach, at.y + kReach, -at.z - kDepth * 0.5f, -at.z + kDepth * 0.5f);
    return projection * look;
}

void ShadowMap::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kSize, kSize);
    // glClear obeys the scissor box, which could leave old depths in part of the map.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::End(GLint viewportX, GLint viewportY, GLsizei width, GLsizei height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewportX, viewportY, width, height);
    // Scissoring is turned on whatever its state was before Begin.
    glEnable(GL_SCISSOR_TEST);
}

}  // namespace desktop
