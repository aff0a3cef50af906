#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "game/level/GameManager.h"
#include "kit/character/CharacterHealth.h"

namespace enemy_test {

// One shot of the player's rifle reaching `target`, as the kit's guns send it.
void Shoot(engine::SceneObject& target, float damage);

// One of the fixture scenes (tests/game/enemies/fixtures/scenes) loaded through the real
// content loader, with the shipped templates, and driven frame by frame. Every fixture
// holds the shared test level: a level controller, the player at the origin, the ground.
// Frames are one physics step long.
class EnemyScene {
public:
    static constexpr float kFrame = 0.02f;

    explicit EnemyScene(const std::string& fixture);

    engine::Engine engine;

    void Step(int frames = 1);
    // Steps until `seconds` of scaled game time have passed from now.
    void StepGameSeconds(float seconds);

    engine::SceneObject& FindByPath(const std::string& path);
    template <typename T>
    T& Get(const std::string& path) {
        T* t = FindByPath(path).Get<T>();
        if (!t) throw std::runtime_error(path + " has no such component");
        return *t;
    }

    engine::SceneObject& player();
    kit::CharacterHealth& playerHealth();
    game::GameManager& level();
    // Puts the player at a place; the physics world sees it from the next step.
    void MovePlayerTo(glm::vec3 position);
    // Kills and kill effects the enemies reported to the level controller.
    int kills();
    int killEffects();
    // Live objects spawned from a template (by root name).
    int LiveCount(const std::string& name) const;
};

}  // namespace enemy_test
