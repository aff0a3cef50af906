#pragma once

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace game {

// The few values the game carries from one scene to the next besides the profile: the
// level being played, whether the player aims, and where the menu opens after a level.
// One set per engine, so two games in one process (tests) never share them; the classes
// that own them by name reach them through thin accessors (GameManager::levelNo(engine)).
struct CrossScene : engine::EngineSystem {
    explicit CrossScene(engine::Engine&) {}
    static CrossScene& Of(engine::Engine& engine) { return engine.System<CrossScene>(); }

    std::int32_t levelNo = 0;   // GameManager.levelNo
    bool isAim = false;         // GameManager.isAim
    bool fromGameplay = false;  // MainMenuController.fromGameplay: open the episode list
    std::int32_t panel_no = 0;  // MainMenuController.panel_no
};

}  // namespace game
