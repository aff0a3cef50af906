/*
 * Builds the characters, weapons, cameras and boxes that the kit's tests share, all owned by the
 * scene's engine. Objects with colliders, and weapons with their items, are put together inside a
 * construction scope, so their fields are set before they wake. The returned pointers and
 * references are valid as long as the engine keeps the objects.
 */
#include "kit/SupportKitScene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"
#include "kit/input/ScriptedInput.h"
#include "kit/weapons/Gun.h"
#include "kit/weapons/Weapon.h"

namespace kit_test {

void KitScene::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
}

Character KitScene::MakeCharacter(const std::string& tag, glm::vec3 position) {
    // Colliders read their shape when they wake, so the whole character is built first.
    engine::Engine::ConstructionScope scope(engine);
    Character c;
    c.object = &engine.CreateObject(tag == "Player" ? "Player" : "Character");
    c.object->SetTag(tag);
    c.object->transform().SetPosition(position);
    auto& capsule = c.object->Add<engine::CapsuleCollider>();
    // Raised by 1, so that the object's position lies below the middle of the body, near the feet.
    capsule.center = glm::vec3(0, 1, 0);
    c.object->Add<engine::PhysicsBody>().kinematic = true;
    c.motor = &c.object->Add<kit::CharacterMotor>();
    c.health = &c.object->Add<kit::CharacterHealth>();
    c.input = &c.object->Add<kit::CharacterInput>();
    // Shared between the input and the returned Character, so a test can change what is held at
    // any time and copies of the Character act on the same script.
    c.script = std::make_shared<kit::ScriptedInput>();
    c.input->SetSource(c.script);
    return c;
}

// Only creates the weapon under the character: the caller must still add it to the input's weapons
// or hand it to the motor. The item starts inactive, as something not yet in the hand.
kit::Weapon& KitScene::AddWeapon(Character& character, const std::string& name) {
    engine::Engine::ConstructionScope scope(engine);
    auto& weaponObject = engine.CreateObject(name, character.object);
    auto& weapon = weaponObject.Add<kit::Weapon>();
    auto& item = engine.CreateObject(name + " item", &weaponObject);
    item.Add<kit::Gun>();
    item.Activate(false);
    weapon.rightHandItem = &item;
    return weapon;
}

// There is no construction scope here, so the target is set once the camera has been added;
// callers can still set offsets before the next Step.
kit::ThirdPersonCamera& KitScene::MakeCamera(kit::CharacterMotor& target) {
    auto& camera = engine.CreateObject("PlayerCamera").Add<kit::ThirdPersonCamera>();
    camera.target = &target;
    return camera;
}

engine::SceneObject& KitScene::MakeBox(const std::string& name, const std::string& tag, glm::vec3 position, glm::vec3 size,
                                       bool trigger) {
    engine::Engine::ConstructionScope scope(engine);
    auto& box = engine.CreateObject(name);
    box.SetTag(tag);
    box.transform().SetPosition(position);
    auto& collider = box.Add<engine::BoxCollider>();
    // Size and trigger must be set before the scope ends, because the collider reads its shape
    // when it wakes.
    collider.size = size;
    collider.trigger = trigger;
    return box;
}

}  // namespace kit_test
