#include "game/level/LevelKitHooks.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"
#include "kit/KitHooks.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterMotor.h"

namespace game {

void LevelKitHooks::Install(engine::Engine& engine) {
    kit::KitHooks& hooks = engine.System<kit::KitHooks>();
    hooks.zeroHealth = &LevelKitHooks::ZeroHealth;
    hooks.grenadeRequest = &LevelKitHooks::GrenadeRequest;
    // A kit character's kill is counted (ZeroHealth) but starts no kill slow motion.
    hooks.killEffect = nullptr;
    hooks.aimFlag = [&engine] { return GameManager::isAim(engine); };
    hooks.playerCamera = []() -> kit::ThirdPersonCamera* {
        GameManager* level = GameManager::instance.get();
        return level ? level->PlayerCamera.get() : nullptr;
    };
    // The level's sounds in the world (blasts, hums, hisses) follow the effects setting too.
    engine::Audio& audio = engine.System<engine::Audio>();
    audio.effectsSwitch = [&engine] { return PlayerProfile(engine.settings()).SoundOn(); };
    audio.ApplyEffectsSwitch();
}

void LevelKitHooks::ZeroHealth(kit::CharacterHealth& health) {
    GameManager* level = GameManager::instance.get();
    engine::Engine& engine = health.engine();
    if (!level) {
        engine.log().Warning(health.object().path() + ": health reached zero with no level running");
        return;
    }
    // Once the level has its result a death changes nothing: no revive offer over the
    // results, no kill counted after them.
    if (level->resultsStarted()) return;
    if (health.HasTag("Player")) {
        PlayerProfile profile(engine.settings());
        if (profile.Revieve() != 0) {
            level->LevelFail();
            return;
        }
        if (!level->RewardInterstitial) {
            // Without the offer the player would stand at zero health for ever.
            engine.log().Error("GameManager: no RewardInterstitial for the revive offer; the level fails");
            level->LevelFail();
            return;
        }
        level->RewardInterstitial->Activate(true);
        profile.SetRevieve(1);
    } else if (health.HasTag("Enemy")) {
        level->CountDeadEnemies();
        // A fighting character of the kit falls once its kill is counted (and, with a death
        // effect, leaves its body); left standing it would stay a target for ever.
        if (auto* motor = health.Get<kit::CharacterMotor>()) motor->Die();
    }
}

void LevelKitHooks::GrenadeRequest(kit::CharacterMotor& motor) {
    GameManager* level = GameManager::instance.get();
    if (level && level->currentPlayer == &motor.object()) level->Grenade();
}

}  // namespace game
