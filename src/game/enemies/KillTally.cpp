/*
 * Hands out the kill tally that the engine keeps as a system.
 */
#include "game/enemies/KillTally.h"

#include "engine/core/Engine.h"

namespace game {

KillTally& KillTally::Of(engine::Engine& engine) { return engine.System<KillTally>(); }

}  // namespace game
