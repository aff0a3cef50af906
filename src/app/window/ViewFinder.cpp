/*
 * Builds a pose afresh on each call by trying the candidates in a fixed order and returning at the
 * first that qualifies, so nothing is remembered between frames. The pose then supplies the view
 * and projection matrices.
 */
#include "app/window/ViewFinder.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/rendering/Camera.h"
#include "game/level/CutSceneManager.h"
#include "kit/LiveSet.h"
#include "kit/camera/ThirdPersonCamera.h"

namespace desktop {

namespace {

// What no live Camera supplies keeps ViewPose's own defaults, such as the 60 degree field of view.
ViewPose PoseOf(const engine::SceneObject& object, const char* source) {
    ViewPose pose;
    pose.position = object.transform().position();
    pose.rotation = object.transform().rotation();
    pose.source = source;
    // A scene camera on the same object says how far it sees and what lies behind.
    if (const engine::Camera* camera = object.Get<engine::Camera>(); camera && camera->live()) {
        pose.fieldOfView = camera->fieldOfView;
        pose.nearClip = camera->nearClip;
        pose.farClip = camera->farClip;
        pose.background = camera->background;
    }
    return pose;
}

ViewPose DefaultPose() {
    ViewPose pose;
    pose.position = {0, 6, -12};
    // The target minus the position gives the direction (0, -5, 12): forward and slightly down.
    pose.rotation = engine::LookRotation(glm::vec3(0, 1, 0) - pose.position);
    pose.source = "overview";
    return pose;
}

}  // namespace

glm::mat4 ViewPose::ViewMatrix() const {
    const glm::mat4 world = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
    // The inverse brings world points into the camera's axes and the scale then flips z, so a
    // point 5 ahead goes from z = 5 to z = -5.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 ViewPose::Projection(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

ViewPose ViewFinder::Find(engine::Engine& engine) {
    if (const auto* cutScene = engine.FindFirst<game::CutSceneManager>(); cutScene && cutScene->live())
        return PoseOf(cutScene->object(), "cut-scene");
    if (auto* cameras = engine.FindSystem<kit::LiveSet<kit::ThirdPersonCamera>>()) {
        for (const kit::ThirdPersonCamera* camera : cameras->items()) {
            if (!camera->target) continue;
            ViewPose pose = PoseOf(camera->object(), "player camera");
            // Wins over the value PoseOf may have read from a Camera on the same object.
            pose.fieldOfView = camera->fieldOfView;
            return pose;
        }
    }
    if (const auto* camera = engine.FindFirst<engine::Camera>(); camera && camera->live())
        return PoseOf(camera->object(), "scene camera");
    return DefaultPose();
}

}  // namespace desktop
