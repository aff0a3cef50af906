#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/profile/PlayerProfile.h"

namespace engine {
struct AudioClip;
class Engine;
class SceneObject;
}  // namespace engine

namespace kit {
class CharacterHealth;
class Gun;
}  // namespace kit

namespace game {

// What the parts of a level (its route, results, panels and supplies) may ask of the level
// they belong to: the engine it runs in, how far the play has come, the playing character,
// the completion, the aim flag, the level's sounds, its message line and the pause freeze.
// GameManager is the level; its parts know it only through this.
class LevelContext {
public:
    virtual engine::Engine& engine() const = 0;

    // Seconds of scaled game time since the level started.
    virtual float playTime() const = 0;
    // The route of the level being played (its children are the route points, in order)
    // and the kill quota the last checkpoint set (0 while none is set).
    virtual engine::SceneObject* routePoints() const = 0;
    virtual std::int32_t quota() const = 0;
    // How many levels the scene holds; 0 when it holds none.
    virtual std::size_t levelCount() const = 0;
    // The playing character's health and the gun in its right hand; null without them.
    virtual kit::CharacterHealth* playerHealth() const = 0;
    virtual kit::Gun* playerGun() const = 0;

    virtual void LevelComplete() = 0;
    // GameManager.isAim: the aim marker is drawn only while it is set.
    virtual void SetAim(bool aim) = 0;
    // On the level's music source when "Music" is on; once on its effects source when
    // "Sound" is on. An unset clip plays nothing.
    virtual void PlayMusic(const engine::AudioClip& clip) = 0;
    virtual void PlayEffect(const engine::AudioClip& clip) = 0;
    // Shows msg on the message line for a few seconds.
    virtual void MessageShowWait(const std::string& msg) = 0;
    // Time stops `seconds` of game time from now unless the freeze is cancelled first.
    virtual void FreezeAfter(float seconds) = 0;
    virtual void CancelFreeze() = 0;

    // GameManager.levelNo: the level being played, 0-based within the chapter.
    std::int32_t& levelNo() const;
    PlayerProfile profile() const;
    // Shows or hides a scene object; one the scene left out is skipped with a line naming
    // the field that should hold it.
    void Show(const engine::Ref<engine::SceneObject>& object, const char* field, bool active) const;
    void LogMissing(const std::string& what) const;
    // Asks the ads facade for an interstitial (results and pause).
    void AskForInterstitial() const;
    void LogAnalytics(const char* event, const char* parameter, std::int64_t value) const;

protected:
    LevelContext() = default;
    ~LevelContext() = default;
    LevelContext(const LevelContext&) = delete;
    LevelContext& operator=(const LevelContext&) = delete;
};

}  // namespace game
