/*
 * Flies a cut-scene camera along a path and checks when it moves, turns, reaches points and hands
 * the view back. Activating the camera object starts a flight and switches the player's camera
 * off; every ending, whether normal, empty, timed out or interrupted, must switch it on again.
 * Movement is a fixed distance per frame, while turning follows scaled time. Frame counts in the
 * tests therefore follow from the speed of 0.5 per frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/level/CutSceneManager.h"
#include "game/level/GameManager.h"
#include "game/level/SupportLevelScene.h"
#include "kit/camera/ThirdPersonCamera.h"

namespace {

using game::CutSceneManager;

// A cut-scene camera at the origin facing +Z; points are placed by the tests.
class CutSceneTest : public ::testing::Test, protected level_test::LevelScene {
protected:
    void SetUp() override {
        Load();
        StartPlaying();
        engine::Engine::ConstructionScope scope(engine);
        cutObject = &engine.CreateObject("CutSceneCamera");
        // The object is switched off before the component is added, so no flight can begin until
        // the path is set and a test calls Run.
        cutObject->Activate(false);
        path = &engine.CreateObject("CutScenePath");
        cut = &cutObject->Add<CutSceneManager>();
        cut->Waypoints = path;
        cut->Speed = 0.5f;
    }
    engine::SceneObject& AddPoint(glm::vec3 position, glm::vec3 euler = glm::vec3(0)) {
        auto& point = engine.CreateObject("Point", path);
        point.transform().SetPositionAndRotation(position, engine::EulerDegrees(euler));
        return point;
    }
    void Run() {
        // The pose is reset before activation, so a second run also starts from the origin facing
        // +Z.
        cutObject->transform().SetPositionAndRotation(glm::vec3(0), glm::quat(1, 0, 0, 0));
        cutObject->Activate(true);
    }
    bool playerCameraOn() const { return camera->object().active(); }

    engine::SceneObject* cutObject = nullptr;
    engine::SceneObject* path = nullptr;
    CutSceneManager* cut = nullptr;
};

TEST_F(CutSceneTest, APointTenAheadIsReachedOnTheNineteenthFrame) {
    AddPoint(glm::vec3(0, 0, 10));
    Run();
    EXPECT_FALSE(playerCameraOn());
    // Eighteen moves of 0.5 give 9.0. Halves add up exactly in a float, so the remaining distance
    // is exactly 1.0, which counts as reached on the next frame.
    Step(18);
    EXPECT_EQ(cut->currentPoint(), 0);
    EXPECT_FLOAT_EQ(cutObject->transform().position().z, 9.0f);
    Step();
    EXPECT_EQ(cut->currentPoint(), 1) << "after 18 moves the distance is exactly 1.0";
    EXPECT_FLOAT_EQ(cutObject->transform().position().z, 9.0f) << "no move after the last point";
    Step(5);
    EXPECT_FLOAT_EQ(cutObject->transform().position().z, 9.0f);
}

TEST_F(CutSceneTest, TheViewReturnsOneSecondAfterTheLastPoint) {
    AddPoint(glm::vec3(0, 0, 1));
    Run();
    Step();  // reached at once
    // The checks lie 0.9 s and 1.1 s after the point was reached, on either side of the one-second
    // delay.
    StepSeconds(0.9f);
    EXPECT_FALSE(playerCameraOn());
    EXPECT_TRUE(cutObject->active());
    StepSeconds(0.2f);
    EXPECT_TRUE(playerCameraOn());
    EXPECT_FALSE(cutObject->active());
}

TEST_F(CutSceneTest, TheCameraTurnsTowardEachPointButNotWhileFrozen) {
    // Six frames cover only 3 of the 50 units, so the point stays ahead and the camera keeps
    // turning toward its 90 degree heading.
    AddPoint(glm::vec3(0, 0, 50), glm::vec3(0, 90, 0));
    Run();
    engine.time().SetScale(0);
    Step(3);
    // A dot product of 1 between the two rotations means the camera has not turned at all.
    EXPECT_NEAR(glm::dot(cutObject->transform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(cutObject->transform().position().z, 1.5f) << "the move ignores the time scale";
    engine.time().SetScale(1);
    Step(3);
    EXPECT_GT(cutObject->transform().forward().x, 0.9f) << "a factor of 2.5 clamps to a full turn";
}

TEST_F(CutSceneTest, AnEmptyPathIsRefusedAndLeavesTheViewWithThePlayer) {
    Run();
    // The view is back before any frame has run, so an empty path never leaves the game without a
    // camera.
    EXPECT_TRUE(playerCameraOn());
    Step();
    EXPECT_FALSE(cutObject->active());
    EXPECT_TRUE(engine.log().Contains("has no points"));
}

TEST_F(CutSceneTest, APathEnabledAgainFliesAgain) {
    AddPoint(glm::vec3(0, 0, 1));
    Run();
    // One and a half seconds cover the frame that reaches the point and the one-second wait after
    // it.
    StepSeconds(1.5f);
    ASSERT_FALSE(cutObject->active());
    Run();
    EXPECT_EQ(cut->currentPoint(), 0);
    EXPECT_FALSE(playerCameraOn());
    StepSeconds(1.5f);
    EXPECT_TRUE(playerCameraOn());
}

TEST_F(CutSceneTest, AFlightThatMissesItsPointEndsAfterTheTimeOut) {
    AddPoint(glm::vec3(20, 0, 0), glm::vec3(0, 0, 0));  // off to the side: never within 1.0
    cut->maxFlightSeconds = 2.0f;
    Run();
    StepSeconds(1.9f);
    EXPECT_FALSE(playerCameraOn());
    // This brings the total to 3.2 s, enough for the 2 s limit and a further second before the
    // view returns.
    StepSeconds(1.3f);
    EXPECT_TRUE(playerCameraOn());
    EXPECT_FALSE(cutObject->active());
    EXPECT_TRUE(engine.log().Contains("did not reach point 0"));
}

TEST_F(CutSceneTest, SwitchingTheCutSceneOffMidFlightGivesTheViewBack) {
    AddPoint(glm::vec3(0, 0, 40));
    Run();
    Step(5);
    cutObject->Activate(false);
    // No step is taken in between: switching the object off must itself restore the player's
    // camera.
    EXPECT_TRUE(playerCameraOn());
}

}  // namespace
