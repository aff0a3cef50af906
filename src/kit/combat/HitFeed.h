#pragma once

#include <cstdint>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace kit {

// What the player's rounds have done, for the HUD's hit marker: hits on enemies and
// the hits that killed, with the real time of the last of each. The game reports each
// enemy's death as it happens, so a gun can tell a killing hit from another: the death
// comes while the gun's hit is being handled.
class HitFeed : public engine::EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Kit; }
    explicit HitFeed(engine::Engine&) {}
    static HitFeed& Of(engine::Engine& engine);

    // An enemy died (the game's death sequences, and the kit's own characters).
    void ReportDeath() { ++deaths_; }
    std::uint64_t deaths() const { return deaths_; }

    void ReportHit(bool killed, double realTime);
    int hits() const { return hits_; }
    int kills() const { return kills_; }
    double lastHitAt() const { return lastHitAt_; }
    double lastKillAt() const { return lastKillAt_; }

    // Whether a round that struck `struck` hit an enemy (an object tagged "Enemy" or "Head").
    static bool IsEnemy(const engine::SceneObject& struck);

private:
    std::uint64_t deaths_ = 0;
    int hits_ = 0;
    int kills_ = 0;
    double lastHitAt_ = -1e9;
    double lastKillAt_ = -1e9;
};

}  // namespace kit
