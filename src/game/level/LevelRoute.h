#pragma once

#include <cstdint>
#include <optional>

#include "engine/audio/AudioClip.h"

namespace engine {
template <typename P>
class PartFields;
}  // namespace engine

namespace game {

class LevelContext;

// The level's walk along its route of checkpoints: the kills counted toward the quota the
// last checkpoint set, and the route point the level stands on. A met quota moves the
// route on; the route's end completes the level. A part of the level (GameManager); the
// route's points (LevelWayoints) and the quota (TotalEnemies) stay the level's own, since
// checkpoints, the bot and the content checks use them there.
class LevelRoute {
public:
    // ---- scene fields ----
    engine::AudioClip SectorClear;     // a kill quota met
    engine::AudioClip inPositionClip;  // the player at a checkpoint

    explicit LevelRoute(LevelContext& level) : level_(level) {}
    static void RegisterFields(engine::PartFields<LevelRoute>& r);

    // One kill toward the quota.
    void CountKill();
    // A quota set at or below the kills already counted is met without a further kill.
    void MeetPassedQuota();
    // One point on: the next point is switched on, or past the last the level completes.
    void Advance();
    bool AtLastPoint() const;
    // The in-position sound, unless the route is at its last point.
    void PlayInPosition();

    std::int32_t kills() const { return enemyCount; }
    std::int32_t point() const { return waypointsPointer; }

private:
    std::optional<int> PointCount() const;
    bool QuotaReached() const;
    void QuotaMet();

    LevelContext& level_;
    std::int32_t enemyCount = 0;
    std::int32_t waypointsPointer = 0;  // the current route point, 0 at start
};

}  // namespace game
