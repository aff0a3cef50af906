/*
 * Keeps running counts of hits and kills with their times; a killing hit advances both, so its two
 * times are equal.
 */
#include "kit/combat/HitFeed.h"

#include "engine/core/Engine.h"

namespace kit {

HitFeed& HitFeed::Of(engine::Engine& engine) { return engine.System<HitFeed>(); }

void HitFeed::ReportHit(bool killed, double realTime) {
    ++hits_;
    lastHitAt_ = realTime;
    if (!killed) return;
    ++kills_;
    lastKillAt_ = realTime;
}

bool HitFeed::IsEnemy(const engine::SceneObject& struck) { return struck.HasTag("Enemy") || struck.HasTag("Head"); }

}  // namespace kit
