#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"

namespace content_test {

// One level of the shipped content opened headless as the menu hands it over: the chapter
// and level (0-based) in the profile, the chapter's scene loaded, and the level
// controller's first frames run, which switch the level on. The level controller, or null
// (a failure is added) when the scene has none with its levels.
inline game::GameManager* OpenShippedLevel(engine::Engine& engine, const std::string& scene, int chapter, int level) {
    app::GameSetupOptions options;
    options.contentDir = std::filesystem::path(SC_SOURCE_DIR) / "content";
    options.headless = true;
    EXPECT_EQ(app::SetUpGame(engine, options), "");
    game::PlayerProfile profile(engine.settings());
    profile.SetChapter(chapter);
    profile.SetLevelNo(level);
    engine.scenes().Load(scene);
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    game::GameManager* manager = game::GameManager::instance.get();
    if (!manager || !manager->Levels || !manager->PlayerPosition) {
        ADD_FAILURE() << scene << ": no level controller with its levels";
        return nullptr;
    }
    return manager;
}

}  // namespace content_test
