#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/util/Random.h"
#include "kit/character/InputSource.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

// Plays a level through the character kit's inputs, as a player with a gamepad would:
// walks the walkable way to the route's next point, stops to shoot the nearest enemy it can
// see, goes looking for the enemies a checkpoint waits for when none is in sight, throws
// a grenade into a group, steps out of sight for a moment when low on health under fire,
// and waits while a laser or gas stands in the way, crossing it if it stays. It reads the
// scene (where things are, what it can see) and never calls the game.
class LevelPilot : public kit::InputSource {
public:
    LevelPilot(engine::Engine& engine, std::uint64_t seed) : engine_(engine), random_(seed) {}

    kit::InputState Read(kit::CharacterMotor& motor) override;

    // What the pilot would like tapped on screen (the autoplay taps it): a health kit.
    bool wantsHealthKit() const { return wantsHealthKit_; }
    // ... and an ammunition refill, once the gun's clip and reserve are both empty.
    bool wantsAmmo() const { return wantsAmmo_; }
    // Until this game time the pilot only walks the route, as a careless player who
    // neither shoots nor hides nor heals; once inside a checkpoint's area it stands at the
    // route's point there: the enemies the checkpoint sends bring it down and the revive
    // offer comes.
    void HoldFireUntil(double gameTime);
    void CheckpointReached();
    // Brought down: from here on it plays properly again.
    void StopHoldingFire() { holdFireUntil_ = -1e9; }
    bool holdingFire() const;

private:
    std::optional<glm::vec3> NextRoutePoint() const;
    engine::SceneObject* VisibleEnemy(kit::CharacterMotor& motor, glm::vec3 eye, int& visibleNear) const;
    bool InLineOfFire(kit::CharacterMotor& motor, glm::vec3 at) const;
    bool HazardAhead(glm::vec3 from, glm::vec3 to) const;
    bool WaitAtHazard(glm::vec3 from, glm::vec3 to);
    std::optional<glm::vec3> CoverFrom(kit::CharacterMotor& motor, glm::vec3 enemy) const;
    glm::vec2 MoveToward(kit::CharacterMotor& motor, glm::vec3 point) const;
    glm::vec2 WalkTo(kit::CharacterMotor& motor, glm::vec3 point) const;
    std::optional<glm::vec3> NearestEnemy(glm::vec3 from) const;
    glm::vec2 Advance(kit::CharacterMotor& motor, glm::vec3 goal, const engine::SceneObject* target);
    glm::vec2 Unstick(kit::CharacterMotor& motor, glm::vec2 move);

    engine::Engine& engine_;
    engine::Random random_;
    bool wantsHealthKit_ = false;
    bool wantsAmmo_ = false;
    double holdFireUntil_ = -1e9;
    bool checkpointPassed_ = false;  // while holding fire: walks on to the route's point
    bool standing_ = false;          // ... and stands there
    double lastGrenade_ = -1e9;
    std::optional<glm::vec3> cover_;  // where the pilot hides for a moment when low under fire
    double coverTakenAt_ = -1e9;
    std::optional<double> hazardSeenAt_;  // waiting at a laser or gas since then
    double pushThroughUntil_ = -1e9;
    const engine::SceneObject* engaged_ = nullptr;  // shot at since engagedSince_
    double engagedSince_ = 0;
    std::optional<glm::vec3> reached_;  // the route's point last reached: it waits for its quota
    double idleSince_ = 0;              // at the route's point with nothing in sight since then
    // Stuck: walking but not getting anywhere; a sidestep follows.
    glm::vec3 lastPosition_{0};
    double lastProgress_ = 0;
    double sidestepUntil_ = 0;
    glm::vec2 sidestep_{0};
};

}  // namespace app
