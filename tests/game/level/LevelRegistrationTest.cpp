/*
 * Loads a gameplay scene from text and checks that its field values, references and button
 * handlers reach the live objects. Parse yields a scene or an error, Build creates the objects,
 * and one step runs the level's set-up. The test then reaches the checkpoint and presses the pause
 * button to follow the links between components. A second test gives a field a value of the wrong
 * type and expects an error that names the field.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClipCatalog.h"
#include "engine/core/Engine.h"
#include "engine/scene/MemoryTemplateSource.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/CheckpointActionsController.h"
#include "game/level/CutSceneManager.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectivePanelController.h"
#include "game/level/SelectedGunShow.h"
#include "game/level/TimerController.h"
#include "kit/character/CharacterMotor.h"

namespace {

// A one-level gameplay scene as a scene file writes it: every level component, its
// references by id and its handlers bound by name.
const char* const kLevelScene = R"({"version": 2, "objects": [
    {"id": "gm", "components": [
        {"type": "AudioSource", "fields": {"playOnBegin": false}},
        {"type": "AudioSource", "fields": {"playOnBegin": false}},
        {"type": "GameManager", "fields": {
            "PausePanel": "@pause", "Players": ["@hero"], "PlayerCamera": "@cam/ThirdPersonCamera",
            "PlayerPosition": "@starts", "Levels": "@levels", "LevelWayoints": ["@route0"],
            "LevelTimeForStar3": [90], "ObjTexts": ["Hold the gate"], "TotalEnemies": 0,
            "ObjectiveToggles": ["@tick"], "RewardTexts": ["@row"], "SectorClear": null, "HealthKitBtn": "@kitBtn"}}]},
    {"id": "hero", "tag": "Player", "active": false, "components": [
        {"type": "CharacterMotor"}, {"type": "CharacterHealth"}, {"type": "CharacterInput"}]},
    {"id": "cam", "components": [{"type": "ThirdPersonCamera"}]},
    {"id": "starts", "children": [{"id": "start0", "transform": {"position": [5, 0, 5]}}]},
    {"id": "levels", "children": [{"id": "level0"}]},
    {"id": "route0", "children": [
        {"id": "p0", "children": [{"id": "cp", "components": [
            {"type": "BoxCollider", "fields": {"trigger": true}},
            {"type": "CheckpointActionsController", "fields": {
                "EnemyCountToKill": 2, "EnemiesToSpawn": null, "UpdateWaypoint": true,
                "isCutscene": true, "CutSceneObj": "@cut"}}]}]},
        {"id": "p1", "active": false}]},
    {"id": "cut", "active": false, "components": [
        {"type": "CutSceneManager", "fields": {"Waypoints": "@route0", "Speed": 0.25, "maxFlightSeconds": 30}}]},
    {"id": "pause", "active": false},
    {"id": "kitBtn"},
    {"id": "tick", "components": [{"type": "Toggle"}]},
    {"id": "row", "components": [{"type": "Text"}]},
    {"id": "pauseBtn", "components": [{"type": "Button", "fields": {
        "onClick": [{"target": "@gm/GameManager", "method": "BtnAction", "arg": "pause"}]}}]},
    {"id": "objective", "components": [{"type": "ObjectivePanelController", "fields": {
        "ObjectivePanel": "@objPanel", "OkBtn": "@ok", "ObjText": "@objText", "inPositionClip": null}}]},
    {"id": "objPanel", "active": false},
    {"id": "ok", "active": false},
    {"id": "objText", "components": [{"type": "Text"}]},
    {"id": "timer", "components": [{"type": "TimerController", "fields": {
        "TimerObject": "@objPanel", "TimerText": "@objText", "GameTime": 30, "isStart": false}}]},
    {"id": "gunStand", "components": [{"type": "SelectedGunShow", "fields": {"Guns": ["@ok"]}}]}
]})";

// The template source is static and so outlives the returned result. The scene text comes from the
// caller; the path is passed along beside it.
engine::LoadResult<engine::SceneFile> Parse(const std::string& text) {
    static engine::MemoryTemplateSource templates;
    return engine::SceneFile::Parse(text, "content/scenes/GameplayTest.json", templates);
}

TEST(LevelSceneFileTest, ALevelLoadsFromItsSceneFileAndItsHandlersAreBound) {
    auto scene = Parse(kLevelScene);
    // This has to stop the test, because the lines below use the scene's value, which a failed
    // parse does not supply.
    ASSERT_TRUE(scene) << scene.error->ToString();
    engine::Engine engine;
    {
        // The braces end the construction scope before the first step. All objects exist by then,
        // including those that the manager refers to by id before they appear in the text.
        engine::Engine::ConstructionScope construction(engine);
        scene.value->Build(engine);
    }
    engine.Step(1.0f / 60);

    game::GameManager* level = game::GameManager::instance.get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->ObjTexts.at(0), "Hold the gate");
    // The text lists this under GameManager's own fields, but the value lives in its results part.
    // The checks on the reward row and the kit button cover the same kind of forwarding.
    EXPECT_EQ(level->results().LevelTimeForStar3.at(0), 90);
    EXPECT_EQ(&level->results().RewardTexts.at(0)->object(), engine.FindByPath("row")) << "a part's field";
    EXPECT_EQ(level->supplies().healthKits.useButton.get(), engine.FindByPath("kitBtn")) << "a field of a supply's row";
    engine::SceneObject* hero = engine.FindByPath("hero");
    ASSERT_NE(hero, nullptr) << "set-up switched the character on";
    // The hero is written inactive and with no position, so (5, 0, 5) can only have come from
    // start0.
    EXPECT_EQ(hero->transform().position(), glm::vec3(5, 0, 5));
    // The objective text appears letter by letter. After one step the label holds the first letter
    // of "Hold the gate".
    EXPECT_EQ(game::ObjectivePanelController::instance->ObjText->text, "H");
    // With isStart false the clock does not run, so the step leaves the full 30.
    EXPECT_FLOAT_EQ(engine.FindFirst<game::TimerController>()->GameTime, 30);
    // The object is written inactive, and gun 0 in the stand's list refers to it.
    EXPECT_TRUE(engine.FindByPath("ok")->active()) << "the gun stand shows gun 0";

    // Reached is called directly, with no player moved into the trigger. Its fields then act
    // together: the quota of 2 replaces the 0 in TotalEnemies, UpdateWaypoint moves the route from
    // point 0 to 1, and isCutscene switches on the object named by CutSceneObj.
    engine.FindByPath("route0/p0/cp")->Get<game::CheckpointActionsController>()->Reached();
    EXPECT_EQ(level->TotalEnemies, 2);
    EXPECT_EQ(level->routePointer(), 1);
    EXPECT_TRUE(engine.FindByPath("cut")->active());
    EXPECT_FLOAT_EQ(engine.FindByPath("cut")->Get<game::CutSceneManager>()->Speed, 0.25f);

    // The press must find the manager's BtnAction by name and pass it "pause"; a handler left
    // unbound would leave the panel closed.
    ASSERT_TRUE(engine.FindByPath("pauseBtn")->Get<engine::Button>()->Press());
    // The panel is written inactive, and finding it by path is taken as the sign that it is now
    // on.
    EXPECT_NE(engine.FindByPath("pause"), nullptr) << "the pause panel opened";
}

TEST(LevelSceneFileTest, AWrongFieldValueIsRefusedWithItsPlace) {
    // The text is well-formed and just the value's type is wrong, so the error must come from
    // reading the field and not from the parser.
    auto scene = Parse(R"({"version": 2, "objects": [{"components": [
        {"type": "CheckpointActionsController", "fields": {"EnemyCountToKill": "three"}}]}]})");
    ASSERT_FALSE(scene);
    EXPECT_NE(scene.error->ToString().find("EnemyCountToKill"), std::string::npos) << scene.error->ToString();
}

}  // namespace
