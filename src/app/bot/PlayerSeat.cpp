/*
 * Looks up the level's current player through the game manager on each call, keeping no pointer
 * between calls.
 */
#include "app/bot/PlayerSeat.h"

#include "game/level/GameManager.h"
#include "kit/character/CharacterInput.h"

namespace app {

kit::CharacterInput* PlayerSeat() {
    const game::GameManager* manager = game::GameManager::instance.get();
    if (!manager || !manager->currentPlayer) return nullptr;
    return manager->currentPlayer->Get<kit::CharacterInput>();
}

}  // namespace app
