/*
 * Looks the player up by tag once, then checks at each use that it is live.
 */
#include "game/props/PlayerTarget.h"

#include "engine/core/Engine.h"

namespace game {

void PlayerTarget::Find(const engine::Engine& engine) { player_ = engine.FindByTag(kTag); }

engine::SceneObject* PlayerTarget::get() const {
    engine::SceneObject* player = player_.get();
    return player && player->live() ? player : nullptr;
}

}  // namespace game
