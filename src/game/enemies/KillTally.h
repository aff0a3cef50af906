#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace game {

// What the enemies of this engine have reported to the level controller so far: kills
// counted toward a quota and kill effects started. Reports that no level heard (none
// running, or its result already known) are not in it. Tests and benchmarks read it.
class KillTally : public engine::EngineSystem {
public:
    explicit KillTally(engine::Engine&) {}
    static KillTally& Of(engine::Engine& engine);

    int kills = 0;
    int killEffects = 0;
};

}  // namespace game
