#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"
#include "kit/combat/HitReceiver.h"
#include "kit/input/ScriptedInput.h"

namespace kit {
class ThirdPersonCamera;
class Weapon;
}  // namespace kit

namespace kit_test {

// Records every hit it hears, as an enemy's handler would receive them.
class HitLog : public engine::Behaviour, public kit::HitReceiver {
public:
    void OnHit(const kit::HitRecord& hit) override { hits.push_back(hit); }
    std::vector<kit::HitRecord> hits;
};

// A kit character as a level holds one: motor, health and input on the root, tagged
// "Player", with a capsule body so that triggers and rays find it.
struct Character {
    engine::SceneObject* object = nullptr;
    kit::CharacterMotor* motor = nullptr;
    kit::CharacterHealth* health = nullptr;
    kit::CharacterInput* input = nullptr;
    std::shared_ptr<kit::ScriptedInput> script;
};

// An engine with the helpers the kit's tests share. Frames are one fixed step long, so
// every Step is exactly one physics step.
class KitScene {
public:
    static constexpr float kFrame = 0.02f;

    engine::Engine engine;

    void Step(int frames = 1);
    Character MakeCharacter(const std::string& tag = "Player", glm::vec3 position = glm::vec3(0));
    // A weapon whose right-hand item carries a gun, under the character.
    kit::Weapon& AddWeapon(Character& character, const std::string& name);
    kit::ThirdPersonCamera& MakeCamera(kit::CharacterMotor& target);
    // A static box collider with a tag: an enemy, a wall, a hazard volume.
    engine::SceneObject& MakeBox(const std::string& name, const std::string& tag, glm::vec3 position,
                                 glm::vec3 size = glm::vec3(1), bool trigger = false);
};

}  // namespace kit_test
