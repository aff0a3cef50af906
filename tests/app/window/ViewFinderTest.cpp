/*
 * Checks which camera gives the window its view and how that view becomes matrices. The first test
 * adds cameras in rising order of rank, from the overview through the scene and player cameras to
 * a cut-scene, and then switches them off to fall back down. The finder is asked again after each
 * change, because a pose is a copy of what it found. The second test works on a pose alone.
 */
#include <gtest/gtest.h>

#include "app/window/ViewFinder.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/rendering/Camera.h"
#include "game/level/CutSceneManager.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterMotor.h"

namespace {

using desktop::ViewFinder;
using desktop::ViewPose;

class ViewFinderTest : public ::testing::Test {
protected:
    engine::Engine engine;

    engine::Camera& SceneCamera(glm::vec3 at) {
        engine::SceneObject& o = engine.CreateObject("Camera");
        o.transform().SetPosition(at);
        engine::Engine::ConstructionScope scope(engine);
        auto& camera = o.Add<engine::Camera>();
        // Differs from the player camera's 70, so the field of view also tells which camera was
        // used.
        camera.fieldOfView = 45;
        return camera;
    }
    kit::ThirdPersonCamera& PlayerCamera() {
        engine::Engine::ConstructionScope scope(engine);
        auto& motor = engine.CreateObject("Player").Add<kit::CharacterMotor>();
        auto& camera = engine.CreateObject("PlayerCamera").Add<kit::ThirdPersonCamera>();
        camera.target = &motor;
        camera.fieldOfView = 70;
        return camera;
    }
};

TEST_F(ViewFinderTest, TheViewComesFromTheCameraThatHoldsIt) {
    EXPECT_EQ(ViewFinder::Find(engine).source, "overview") << "a scene without a camera is still seen";

    engine::Camera& scene = SceneCamera({0, 2, -5});
    ViewPose pose = ViewFinder::Find(engine);
    EXPECT_EQ(pose.source, "scene camera");
    EXPECT_FLOAT_EQ(pose.fieldOfView, 45);
    EXPECT_EQ(pose.position, glm::vec3(0, 2, -5));

    kit::ThirdPersonCamera& player = PlayerCamera();
    // A frame runs before the view is read. The expected position is taken from the camera itself,
    // since the test never sets one.
    engine.Step(1.0f / 60);
    pose = ViewFinder::Find(engine);
    EXPECT_EQ(pose.source, "player camera");
    EXPECT_FLOAT_EQ(pose.fieldOfView, 70);
    EXPECT_EQ(pose.position, player.transform().position());

    engine::SceneObject& flight = engine.CreateObject("CutSceneCamera");
    flight.transform().SetPosition({9, 9, 9});
    {
        engine::Engine::ConstructionScope scope(engine);
        // The path gets its one point within the same scope, so it is complete when the scope
        // closes.
        flight.Add<game::CutSceneManager>().Waypoints = &engine.CreateObject("Path");
        engine.CreateObject("Point", engine.FindByPath("Path"));
    }
    pose = ViewFinder::Find(engine);
    EXPECT_EQ(pose.source, "cut-scene");
    EXPECT_EQ(pose.position, glm::vec3(9, 9, 9));

    flight.Activate(false);
    player.object().Activate(false);
    EXPECT_EQ(ViewFinder::Find(engine).source, "scene camera");
    // Disabling the component is enough to lose the view, even though its object stays active.
    scene.SetEnabled(false);
    EXPECT_EQ(ViewFinder::Find(engine).source, "overview");
}

TEST_F(ViewFinderTest, TheViewLooksDownTheCamerasForwardWithItsRightOnTheRight) {
    ViewPose pose;
    // Away from the origin, so a view matrix that ignored the position would fail.
    pose.position = {1, 2, 3};
    pose.rotation = engine::EulerDegrees({0, 90, 0});  // forward is +X, right is -Z
    const glm::mat4 view = pose.ViewMatrix();
    const glm::vec4 ahead = view * glm::vec4(pose.position + glm::vec3(5, 0, 0), 1);
    const glm::vec4 right = view * glm::vec4(pose.position + glm::vec3(0, 0, -2), 1);
    EXPECT_NEAR(ahead.z, -5, 1e-4f) << "OpenGL's eye looks down -Z";
    EXPECT_NEAR(right.x, 2, 1e-4f);
    const glm::vec4 clip = pose.Projection(16.0f / 9) * ahead;
    // After the divide by w, 0 is the middle of the picture. A positive w means the point is in
    // front of the eye.
    EXPECT_NEAR(clip.x / clip.w, 0, 1e-4f);
    EXPECT_GT(clip.w, 0);
}

}  // namespace
