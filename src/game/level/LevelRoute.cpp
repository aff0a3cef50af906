#include "game/level/LevelRoute.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/JournalKinds.h"
#include "game/level/LevelContext.h"

namespace game {

std::optional<int> LevelRoute::PointCount() const {
    engine::SceneObject* route = level_.routePoints();
    if (!route) {
        level_.engine().log().Error("GameManager: no route in LevelWayoints for level " + std::to_string(level_.levelNo()));
        return std::nullopt;
    }
    return static_cast<int>(route->childCount());
}

// Met when the kills reach the quota; kills past it (enemies outside the checkpoint's
// group) must not leave the route stuck, so reaching or passing both count.
bool LevelRoute::QuotaReached() const {
    const std::int32_t quota = level_.quota();
    return quota > 0 && enemyCount >= quota;
}

void LevelRoute::CountKill() {
    enemyCount += 1;
    level_.engine().System<engine::Journal>().Record(
        journal::kKill, [&](engine::JournalEntry& e) { e.Add("count", enemyCount).Add("quota", level_.quota()); });
    if (QuotaReached()) QuotaMet();
}

void LevelRoute::MeetPassedQuota() {
    if (QuotaReached()) QuotaMet();
}

// On the next-to-last point a met quota ends the level without switching the last point
// on; earlier it moves the route on.
void LevelRoute::QuotaMet() {
    enemyCount = 0;
    const std::optional<int> points = PointCount();
    if (!points) return;
    if (*points == waypointsPointer + 2) {
        level_.LevelComplete();
        return;
    }
    Advance();
    level_.PlayEffect(SectorClear);
}

void LevelRoute::Advance() {
    const std::optional<int> points = PointCount();
    if (!points) return;
    waypointsPointer += 1;
    if (waypointsPointer == *points) {
        level_.LevelComplete();
        return;
    }
    if (waypointsPointer > *points) {
        level_.engine().log().Warning("GameManager: the route of level " + std::to_string(level_.levelNo()) +
                                      " has already ended");
        return;
    }
    level_.routePoints()->child(static_cast<std::size_t>(waypointsPointer)).Activate(true);
}

bool LevelRoute::AtLastPoint() const {
    engine::SceneObject* route = level_.routePoints();
    return route && static_cast<int>(route->childCount()) == waypointsPointer + 1;
}

void LevelRoute::PlayInPosition() {
    if (!AtLastPoint()) level_.PlayEffect(inPositionClip);
}

void LevelRoute::RegisterFields(engine::PartFields<LevelRoute>& r) {
    SC_FIELD(SectorClear);
    SC_FIELD(inPositionClip);
}

}  // namespace game
