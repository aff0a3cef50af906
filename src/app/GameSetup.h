#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// The scene the game opens first.
inline constexpr const char* kStartScene = "StartUp";

struct GameSetupOptions {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;              // events.jsonl; empty keeps events in memory
    std::vector<std::string> serviceOverrides;  // "primary.loadSuccessRate=0.5", from --service
    bool headless = false;                      // headless runs time the services by frames, to repeat exactly
    bool firstTimeHints = true;                 // the first level played shows its hints (not for the bot)
};

// Connects an engine to the game's content and services: sounds, materials and
// animators, scene and template files, then the ad, remote-config and analytics
// back-ends. Returns the problem, or empty when the game is ready to load its first scene.
std::string SetUpGame(engine::Engine& engine, const GameSetupOptions& options);

}  // namespace app
