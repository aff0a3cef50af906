#include "app/bot/LevelPilot.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/MinesController.h"
#include "game/level/GameManager.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterMotor.h"
#include "kit/weapons/Gun.h"

namespace app {

namespace {
constexpr float kEngageRange = 35.0f;
constexpr float kArrived = 1.2f;
constexpr float kGroupRadius = 6.0f;
constexpr float kGrenadeRange = 18.0f;
constexpr double kGrenadeEverySeconds = 6.0;
constexpr float kLowHealth = 150.0f;
constexpr double kHazardPatience = 2.5;  // a grid's halves swap within this; a cloud stays
constexpr double kPushThroughSeconds = 2.0;
constexpr double kStandAndShootSeconds = 6.0;
constexpr float kCoverStep = 3.0f;
constexpr double kCoverSeconds = 2.5;
constexpr double kCoverEverySeconds = 8.0;
constexpr double kLookAroundSeconds = 2.0;  // nothing in sight at the route's point: go and look
constexpr float kOffMesh = 3.0f;
constexpr float kWalkUpTo = 10.0f;  // holding fire: how close it walks up to an enemy in sight

// A mine lies still where it was laid: walked around, not hunted nor shot at.
bool IsMine(const engine::SceneObject& object) { return object.Get<game::MinesController>() != nullptr; }

bool IsEnemyPart(const engine::SceneObject* object) {
    for (const engine::SceneObject* o = object; o; o = o->parent()) {
        if (o->HasTag("Enemy") || o->HasTag("Head")) return true;
    }
    return false;
}
// The middle of what can be hit, not the object's origin, which often sits on the ground.
glm::vec3 AimPoint(const engine::SceneObject& target) {
    if (const auto* collider = target.Get<engine::Collider>(); collider && collider->live() && !collider->trigger)
        return collider->WorldShape().position;
    return target.transform().position();
}
}  // namespace

std::optional<glm::vec3> LevelPilot::NextRoutePoint() const {
    const game::GameManager* manager = game::GameManager::instance.get();
    if (!manager) return std::nullopt;
    const int level = game::GameManager::levelNo(engine_);
    if (level < 0 || static_cast<std::size_t>(level) >= manager->LevelWayoints.size()) return std::nullopt;
    const engine::SceneObject* route = manager->LevelWayoints[static_cast<std::size_t>(level)].get();
    if (!route || route->childCount() == 0) return std::nullopt;
    const std::size_t at =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(0, manager->routePointer())), route->childCount() - 1);
    return route->child(at).transform().position();
}

// The nearest enemy part in range whose line from the eye is not blocked by anything else,
// and how many such parts stand close together around it.
engine::SceneObject* LevelPilot::VisibleEnemy(kit::CharacterMotor& motor, glm::vec3 eye, int& visibleNear) const {
    engine::Physics& physics = engine_.System<engine::Physics>();
    engine::SceneObject* best = nullptr;
    float bestDistance = kEngageRange;
    std::vector<glm::vec3> seen;
    for (const char* tag : {"Enemy", "Head"}) {
        for (engine::SceneObject* candidate : engine_.FindAllByTag(tag)) {
            if (IsMine(*candidate)) continue;
            const glm::vec3 at = AimPoint(*candidate);
            const glm::vec3 toward = at - eye;
            const float distance = glm::length(toward);
            if (distance > kEngageRange || distance < 1e-3f) continue;
            engine::RayHit hit;
            if (!physics.Raycast(eye, toward / distance, distance + 0.5f, hit, false, &motor.object())) continue;
            if (!IsEnemyPart(hit.object()) || !InLineOfFire(motor, at)) continue;
            seen.push_back(at);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = candidate;
            }
        }
    }
    visibleNear = 0;
    if (best) {
        for (glm::vec3 p : seen) visibleNear += glm::distance(p, AimPoint(*best)) <= kGroupRadius ? 1 : 0;
    }
    return best;
}

// Rounds fly from the camera through the aim point, not from the character's eyes: a
// pillar between the camera and a target the eyes see would take every round.
bool LevelPilot::InLineOfFire(kit::CharacterMotor& motor, glm::vec3 at) const {
    const glm::vec3 from = motor.aimRay().origin;
    const glm::vec3 toward = at - from;
    const float distance = glm::length(toward);
    if (distance < 1e-3f) return true;
    engine::RayHit hit;
    return engine_.System<engine::Physics>().Raycast(from, toward / distance, distance + 0.5f, hit, false, &motor.object()) &&
           IsEnemyPart(hit.object());
}

// A laser or a gas cloud on the next stretch of the way: the pilot waits it out.
bool LevelPilot::HazardAhead(glm::vec3 from, glm::vec3 to) const {
    glm::vec3 along = to - from;
    along.y = 0;
    const float length = glm::length(along);
    if (length < 1e-3f) return false;
    const glm::vec3 ahead = from + along / length * std::min(length, 1.5f) + glm::vec3(0, 1, 0);
    for (engine::Collider* collider : engine_.System<engine::Physics>().OverlapSphere(ahead, 0.8f, true)) {
        const engine::SceneObject& o = collider->object();
        if (collider->trigger && collider->live() && (o.HasTag("Lazer") || o.HasTag("gass"))) return true;
    }
    return false;
}

// Low on health under fire: the nearest spot a few steps away that the pilot can walk to
// in a straight line and the enemy cannot see.
std::optional<glm::vec3> LevelPilot::CoverFrom(kit::CharacterMotor& motor, glm::vec3 enemy) const {
    engine::Physics& physics = engine_.System<engine::Physics>();
    const glm::vec3 here = motor.transform().position() + motor.eyeOffset;
    const auto blocked = [&](glm::vec3 from, glm::vec3 to) {
        const glm::vec3 along = to - from;
        const float length = glm::length(along);
        engine::RayHit hit;
        return length > 1e-3f && physics.Raycast(from, along / length, length, hit, false, &motor.object()) &&
               !IsEnemyPart(hit.object());
    };
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * glm::pi<float>() / 4.0f;
        const glm::vec3 spot = here + glm::vec3(std::cos(angle), 0, std::sin(angle)) * kCoverStep;
        if (!blocked(here, spot) && blocked(enemy, spot)) return spot - motor.eyeOffset;
    }
    return std::nullopt;
}

// A hazard in the way is waited out for a moment; one that stays (a grid always has a
// half on, a gas cloud does not move) is crossed at a run, as a player takes the hit.
bool LevelPilot::WaitAtHazard(glm::vec3 from, glm::vec3 to) {
    const double now = engine_.time().gameTime();
    if (now < pushThroughUntil_) return false;
    if (!HazardAhead(from, to)) {
        hazardSeenAt_.reset();
        return false;
    }
    if (!hazardSeenAt_) hazardSeenAt_ = now;
    if (now - *hazardSeenAt_ < kHazardPatience) return true;
    hazardSeenAt_.reset();
    pushThroughUntil_ = now + kPushThroughSeconds;
    return false;
}

glm::vec2 LevelPilot::MoveToward(kit::CharacterMotor& motor, glm::vec3 point) const {
    glm::vec3 toward = point - motor.transform().position();
    toward.y = 0;
    if (glm::length(toward) <= kArrived) return glm::vec2(0);
    const glm::vec3 local = glm::inverse(motor.viewHeading()) * glm::normalize(toward);
    const glm::vec2 flat(local.x, local.z);
    return glm::length(flat) > 1e-5f ? glm::normalize(flat) : glm::vec2(0);
}

// The walkable way there, as a player walks around a wall rather than into it; straight
// at it where no way is known.
glm::vec2 LevelPilot::WalkTo(kit::CharacterMotor& motor, glm::vec3 point) const {
    const glm::vec3 here = motor.transform().position();
    std::vector<glm::vec3> corners;
    if (auto* navigation = engine_.FindSystem<engine::NavMesh>();
        navigation && navigation->FindPath(here, point, kOffMesh, corners) && !corners.empty()) {
        // Corners closer than a step count as passed; the last one is the point itself.
        for (glm::vec3 corner : corners) {
            glm::vec3 flat = corner - here;
            flat.y = 0;
            if (glm::length(flat) > kArrived) return MoveToward(motor, corner);
        }
    }
    return MoveToward(motor, point);
}

// Where the closest enemy of the level stands, seen or not: the checkpoint waits for it.
std::optional<glm::vec3> LevelPilot::NearestEnemy(glm::vec3 from) const {
    std::optional<glm::vec3> nearest;
    float best = 0;
    for (engine::SceneObject* enemy : engine_.FindAllByTag("Enemy")) {
        if (IsMine(*enemy)) continue;
        const glm::vec3 at = enemy->transform().position();
        const float distance = glm::distance(from, at);
        if (!nearest || distance < best) {
            nearest = at;
            best = distance;
        }
    }
    return nearest;
}

// On along the route; once at its point (which waits for the quota), toward the target or,
// with nothing in sight for a moment, toward the nearest enemy.
glm::vec2 LevelPilot::Advance(kit::CharacterMotor& motor, glm::vec3 goal, const engine::SceneObject* target) {
    const double now = engine_.time().gameTime();
    const glm::vec3 here = motor.transform().position();
    glm::vec3 flat = goal - here;
    flat.y = 0;
    if (glm::length(flat) <= kArrived) reached_ = goal;
    if (!reached_ || glm::distance(*reached_, goal) > 0.01f) {
        idleSince_ = now;
        return Unstick(motor, WalkTo(motor, goal));
    }
    if (target) return Unstick(motor, WalkTo(motor, target->transform().position()));
    if (now - idleSince_ < kLookAroundSeconds) return glm::vec2(0);
    const std::optional<glm::vec3> enemy = NearestEnemy(here);
    return Unstick(motor, WalkTo(motor, enemy ? *enemy : goal));
}

// Walking into a wall or a prop for a second and a half: step aside for a moment.
glm::vec2 LevelPilot::Unstick(kit::CharacterMotor& motor, glm::vec2 move) {
    const double now = engine_.time().gameTime();
    const glm::vec3 here = motor.transform().position();
    if (glm::length(move) < 0.1f || glm::distance(here, lastPosition_) > 0.5f) {
        lastPosition_ = here;
        lastProgress_ = now;
    }
    if (now < sidestepUntil_) return sidestep_;
    if (now - lastProgress_ > 1.5) {
        const float side = random_.Chance(0.5) ? 1.0f : -1.0f;
        sidestep_ = glm::normalize(glm::vec2(move.y * side, -move.x * side) + move * 0.3f);
        sidestepUntil_ = now + 0.8;
        lastProgress_ = now;
        return sidestep_;
    }
    return move;
}

void LevelPilot::HoldFireUntil(double gameTime) {
    holdFireUntil_ = gameTime;
    checkpointPassed_ = false;
    standing_ = false;
}

bool LevelPilot::holdingFire() const { return engine_.time().gameTime() < holdFireUntil_; }

void LevelPilot::CheckpointReached() {
    if (holdingFire()) checkpointPassed_ = true;
}

kit::InputState LevelPilot::Read(kit::CharacterMotor& motor) {
    kit::InputState state;
    const glm::vec3 position = motor.transform().position();
    const glm::vec3 eye = position + motor.eyeOffset;
    if (holdingFire()) {
        wantsHealthKit_ = false;
        if (standing_) return state;
        int group = 0;
        // Past a checkpoint it walks on toward the enemies that checkpoint sent, and stands
        // still once one is in sight.
        if (const engine::SceneObject* seen = checkpointPassed_ ? VisibleEnemy(motor, eye, group) : nullptr;
            seen && glm::distance(position, seen->transform().position()) <= kWalkUpTo) {
            standing_ = true;
            return state;
        }
        const std::optional<glm::vec3> enemy = checkpointPassed_ ? NearestEnemy(position) : std::nullopt;
        const std::optional<glm::vec3> goal = enemy ? enemy : NextRoutePoint();
        if (goal && !WaitAtHazard(position, *goal)) state.move = Unstick(motor, WalkTo(motor, *goal));
        return state;
    }
    if (const auto* health = motor.Get<kit::CharacterHealth>()) wantsHealthKit_ = health->health() < kLowHealth;
    const kit::Gun* gun = motor.rightHandGun();
    wantsAmmo_ = gun && gun->clip <= 0 && gun->reserve <= 0;  // the HUD reads "0 / 0"

    int group = 0;
    if (engine::SceneObject* enemy = VisibleEnemy(motor, eye, group)) {
        const glm::vec3 target = AimPoint(*enemy);
        const double now = engine_.time().gameTime();
        if (wantsHealthKit_ && now - coverTakenAt_ >= kCoverEverySeconds) {
            cover_ = CoverFrom(motor, target);
            coverTakenAt_ = now;
        }
        if (cover_ && now - coverTakenAt_ < kCoverSeconds) {
            state.move = MoveToward(motor, *cover_);
            state.block = true;
            return state;
        }
        state.aim = true;
        state.fire = true;
        state.aimAt = target;
        if (group >= 3 && glm::distance(position, target) <= kGrenadeRange && now - lastGrenade_ >= kGrenadeEverySeconds) {
            state.grenade = true;
            lastGrenade_ = now;
        }
        // Stand and shoot: the route waits for the quota anyway. A target that will not go
        // down (out of reach, or not part of the quota) is shot at on the move.
        if (enemy != engaged_) {
            engaged_ = enemy;
            engagedSince_ = now;
        }
        const std::optional<glm::vec3> goal = NextRoutePoint();
        idleSince_ = now;
        if (now - engagedSince_ > kStandAndShootSeconds && goal && !WaitAtHazard(position, *goal))
            state.move = Advance(motor, *goal, enemy);
        return state;
    }
    const std::optional<glm::vec3> goal = NextRoutePoint();
    if (!goal || WaitAtHazard(position, *goal)) return state;
    state.move = Advance(motor, *goal, nullptr);
    return state;
}

}  // namespace app
