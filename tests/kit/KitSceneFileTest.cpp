/*
 * Loads kit components from scene text, as a level file would give them. Parse turns the text into
 * a scene or an error, Build creates the objects in an engine, and the checks then follow the
 * references between the components. The second test shows that a wrong enum name is refused
 * during parsing, before anything is built.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/MemoryTemplateSource.h"
#include "engine/scene/SceneFile.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"
#include "kit/hud/HealthBar.h"
#include "kit/weapons/Gun.h"
#include "kit/weapons/Weapon.h"

namespace {

// The template source has static life, so it outlasts each result returned from here. It holds no
// templates, so the text must not refer to any.
engine::LoadResult<engine::SceneFile> Parse(const std::string& text) {
    static engine::MemoryTemplateSource templates;
    return engine::SceneFile::Parse(text, "content/scenes/KitRange.json", templates);
}

// A character as a gameplay scene writes one: the fields a level sets, by their names.
const char* const kCharacterScene = R"({"version": 2, "objects": [
    {"id": "player", "tag": "Player", "components": [
        {"type": "CharacterMotor", "fields": {"moveSpeed": 5, "deathEffect": null}},
        {"type": "CharacterHealth", "fields": {"health": 400, "maxHealth": 400, "damageMultiplier": 0.5}},
        {"type": "CharacterInput", "fields": {"weapons": ["@rifle/Weapon"]}}],
     "children": [
        {"id": "rifle", "components": [{"type": "Weapon", "fields": {"rightHandItem": "@rifleItem"}}]},
        {"id": "rifleItem", "active": false, "components": [
            {"type": "Gun", "fields": {"damage": 25, "reserve": 120, "hitType": "Sniper"}}]}]},
    {"id": "camera", "components": [{"type": "ThirdPersonCamera", "fields": {"target": "@player"}}]},
    {"id": "bar", "components": [{"type": "HealthBar", "fields": {"target": "@player"}}]}
]})";

TEST(KitSceneFileTest, ACharacterLoadsWithTheFieldsItsSceneGives) {
    auto scene = Parse(kCharacterScene);
    // Stops the test on failure, since value is used right after.
    ASSERT_TRUE(scene) << scene.error->ToString();
    engine::Engine engine;
    scene.value->Build(engine);
    engine::SceneObject* player = engine.FindByPath("player");
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->Get<kit::CharacterMotor>()->moveSpeed, 5);
    EXPECT_FLOAT_EQ(player->Get<kit::CharacterHealth>()->health(), 400);
    auto* input = player->Get<kit::CharacterInput>();
    // The player names "@rifle/Weapon" before the rifle appears in the text, so references must
    // also work forwards.
    ASSERT_EQ(input->weapons.size(), 1u);

    // The number counts from one: 1 takes the first and only entry of weapons. The gun is then
    // reached through the weapon's rightHandItem, although that object starts inactive.
    input->SelectWeapon(1);
    kit::Gun* gun = player->Get<kit::CharacterMotor>()->rightHandGun();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->reserve, 120);
    EXPECT_EQ(gun->hitType, kit::HitType::Sniper);
    // The text names only the object "@player", while the field points to its motor, so the
    // reference was resolved to the component that the field needs.
    EXPECT_EQ(engine.FindFirst<kit::ThirdPersonCamera>()->target->object().name(), "player");
}

TEST(KitSceneFileTest, AnUnknownHitTypeIsRefusedWithItsPlace) {
    auto scene = Parse(R"({"version": 2, "objects": [{"components": [
        {"type": "Gun", "fields": {"hitType": "Laser"}}]}]})");
    ASSERT_FALSE(scene);
    const std::string error = scene.error->ToString();
    EXPECT_NE(error.find("hitType"), std::string::npos) << error;
    // "Explosion" is not in the text above, so it can only come from the list of known names.
    EXPECT_NE(error.find("Explosion"), std::string::npos) << "lists the known types: " << error;
}

}  // namespace
