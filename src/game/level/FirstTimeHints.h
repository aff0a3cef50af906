#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class GameManager;

// Short hints for a new player, each at the moment it is needed, during the first level
// played on a profile: moving and looking, the marker to the first checkpoint, aiming and
// firing, reloading when the clip runs low, a grenade at a group, a health kit when hurt.
// Each is shown once per profile (the "HintsSeen" bits), never in a fight's first second
// or over a panel, one at a time; a tap on it or Confirm puts it away, and it goes by
// itself after a while. The bot's runs show none unless asked (PlayerSettings).
class FirstTimeHints : public engine::Behaviour {
public:
    enum class Hint { MoveAndLook, FirstCheckpoint, AimAndFire, Reload, Grenade, HealthKit };
    static constexpr int kHintCount = 6;
    static constexpr float kCalmAfterFightStarts = 1.0f;  // seconds of game time
    static constexpr float kShownFor = 8.0f;
    static constexpr float kGapBetweenHints = 2.0f;
    static constexpr float kLowClipShare = 0.3f;
    static constexpr float kHurtHealth = 200.0f;
    static constexpr int kGroupSize = 3;
    static constexpr float kGroupRadius = 10.0f;  // metres round the group's middle
    static constexpr float kGroupReach = 30.0f;   // from the player
    static constexpr float kScanEvery = 0.25f;    // seconds between looks at the enemies
    // The bit stored once the first level played has reached its result: no hints after it.
    static constexpr int kFirstLevelDoneBit = 1 << 15;

    engine::Ref<engine::SceneObject> panel;  // shown while a hint is
    engine::Ref<engine::Text> text;

    void Dismiss();
    std::optional<Hint> showing() const { return showing_; }

    void OnFrame() override;

protected:
    void OnBegin() override;

private:
    bool Playing(const GameManager& level) const;
    bool Wanted(Hint hint, const GameManager& level) const;
    bool GroupInReach(const GameManager& level) const;
    bool EnemyInReach(const GameManager& level) const;
    void ScanEnemies();
    std::string TextOf(Hint hint) const;
    void Show(Hint hint);
    void Hide();
    bool Seen(Hint hint) const;
    void FollowFight(const GameManager& level);

    bool active_ = false;
    std::optional<Hint> showing_;
    float shownAt_ = 0;
    float hiddenAt_ = -1000;
    float playingSince_ = -1;
    float fightSince_ = -1;
    int quota_ = 0;
    float scannedAt_ = -1000;
    std::vector<glm::vec3> enemies_;            // where the live enemies stood at the last look
    std::vector<engine::SceneObject*> tagged_;  // the enemies found at it
};

}  // namespace game
