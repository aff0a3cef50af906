#pragma once

namespace engine {
class Engine;
}

namespace kit {
class CharacterHealth;
class CharacterMotor;
}  // namespace kit

namespace game {

// The game's rules at the points the character kit leaves open, all through the running
// level controller: what zero health means for the player and for kit characters that
// fight the player (counted, with no kill slow motion), the grenade count, the aim flag
// and the camera that displays without one of their own use.
class LevelKitHooks {
public:
    // Installs every hook on the engine's KitHooks; safe to repeat.
    static void Install(engine::Engine& engine);

    // The player's first zero health in a level opens the revive offer, the second fails
    // the level; a kit character tagged "Enemy" counts as a kill.
    static void ZeroHealth(kit::CharacterHealth& health);
    // Only the playing character spends the level's grenades.
    static void GrenadeRequest(kit::CharacterMotor& motor);
};

}  // namespace game
