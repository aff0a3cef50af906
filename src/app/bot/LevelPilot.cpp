#include "app/bot/LevelPilot.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/CenteralizedEnemyController.h"
#include "kit/character/CharacterMotor.h"

namespace app {

namespace {
constexpr float kArrived = 1.2f;
constexpr float kGroupRadius = 6.0f;
constexpr float kGrenadeRange = 18.0f;
constexpr double kGrenadeEverySeconds = 6.0;
constexpr double kPushThroughSeconds = 2.0;
constexpr float kCoverStep = 3.0f;
constexpr double kCoverSeconds = 2.5;
constexpr double kCoverEverySeconds = 8.0;
constexpr float kOffMesh = 3.0f;
constexpr float kWalkUpTo = 6.0f;        // holding fire: how close it walks up to an enemy in sight
constexpr double kFreshSighting = 1.0;   // out of view longer than this: seen anew, reaction again
constexpr double kRecentSeconds = 6.0;   // an enemy out of view this long is still looked for where it was
constexpr double kMemorySeconds = 25.0;  // ... and remembered as a place to search
constexpr float kHazardSightRange = 25.0f;
constexpr float kMineSightRange = 15.0f;
constexpr float kMineShootRange = 10.0f;
constexpr double kMineGiveUpSeconds = 4.0;
constexpr double kNoticeEverySeconds = 1.0;  // an overlooked hazard gets another look this often
constexpr float kLookAroundSpeed = 160.0f;   // degrees a second, looking around at a cleared spot
constexpr float kLevelPitch = -4.0f;         // looking around: just under the horizon
constexpr double kSearchGiveUpSeconds = 12.0;
constexpr float kEyeHeight = 1.4f;
constexpr float kMineClearance = 2.4f;  // passing a noticed mine this far off its trigger
constexpr float kBarrierRange = 25.0f;
constexpr float kCloseIn = 8.0f;
constexpr float kSearchedRadius = 8.0f;  // a spot this near one searched is not searched again
constexpr int kSearchTries = 16;
constexpr float kTrailStep = 4.0f;
constexpr float kNewPlace = 20.0f;         // moved further than this in a frame: put somewhere else
constexpr std::size_t kTrailLength = 300;  // an enemy that will not go down is walked up to this close
}  // namespace

LevelPilot::LevelPilot(engine::Engine& engine, std::uint64_t seed, PilotSkill skill)
    : engine_(engine), random_(seed), skill_(std::move(skill)), view_(engine), hand_(skill_, random_) {}

// ---- seeing ----

void LevelPilot::See(double now) {
    for (Sighting& s : sightings_) s.inView = false;
    for (const PlayerView::Seen& seen : view_.Enemies(skill_.sightRange)) {
        auto it =
            std::find_if(sightings_.begin(), sightings_.end(), [&](const Sighting& s) { return s.object.get() == seen.object; });
        if (it == sightings_.end()) {
            sightings_.push_back({seen.object, seen.point, now, now, true, now});
            continue;
        }
        if (now - it->lastSeen > kFreshSighting) it->firstSeen = now;
        it->at = seen.point;
        it->lastSeen = now;
        it->inView = true;
    }
    std::erase_if(sightings_, [&](const Sighting& s) { return !s.object || now - s.lastSeen > kMemorySeconds; });

    for (const PlayerView::Seen& seen : view_.Hazards(kHazardSightRange)) NoticeHazard(*seen.object, now);
    for (const PlayerView::Seen& seen : view_.Mines(kMineSightRange)) NoticeHazard(*seen.object, now);
    std::erase_if(hazards_, [](const Hazard& h) { return !h.object; });
}

// A person may look right at a laser and not take it in; another look may.
void LevelPilot::NoticeHazard(engine::SceneObject& object, double now) {
    auto it = std::find_if(hazards_.begin(), hazards_.end(), [&](const Hazard& h) { return h.object.get() == &object; });
    if (it == hazards_.end()) {
        hazards_.push_back({&object, false, now});
        it = std::prev(hazards_.end());
    }
    if (it->noticed || now < it->nextLook) return;
    it->noticed = random_.Chance(skill_.noticeHazards);
    it->nextLook = now + kNoticeEverySeconds;
}

bool LevelPilot::Noticed(const engine::SceneObject& object) const {
    return std::any_of(hazards_.begin(), hazards_.end(), [&](const Hazard& h) { return h.noticed && h.object.get() == &object; });
}

LevelPilot::Hazard* LevelPilot::NoticedHazard(const engine::SceneObject& object) {
    auto it =
        std::find_if(hazards_.begin(), hazards_.end(), [&](const Hazard& h) { return h.noticed && h.object.get() == &object; });
    return it == hazards_.end() ? nullptr : &*it;
}

void LevelPilot::ReadHud(double now) {
    const std::optional<int> health = view_.Health();
    if (health && health_ && *health < *health_) hurtAt_ = now;
    health_ = health;
    rounds_ = view_.Ammo();
    clipShare_ = view_.ClipShare();
    wantsHealthKit_ = health_ && *health_ < skill_.healBelow && view_.Supplies("HealthKitBtn") > 0;
    wantsAmmo_ = rounds_ && rounds_->clip <= 0 && rounds_->reserve <= 0;  // the HUD reads "0/0"
}

// The enemy in view that the pilot has had time to react to: a turret core first, if its
// habits say so (its turrets go down with it, as the objective tells), else the one it is
// on already, else the nearest.
const LevelPilot::Sighting* LevelPilot::Target(double now) const {
    const Sighting* best = nullptr;
    for (const Sighting& s : sightings_) {
        if (!s.inView || now - s.firstSeen < skill_.reactionSeconds) continue;
        if (skill_.coresFirst && s.object->Get<game::CenteralizedEnemyController>()) return &s;
    }
    for (const Sighting& s : sightings_) {
        if (!s.inView || now - s.firstSeen < skill_.reactionSeconds) continue;
        if (s.object.get() == engaged_) return &s;
        if (!best || glm::distance(view_.eye(), s.at) < glm::distance(view_.eye(), best->at)) best = &s;
    }
    return best;
}

const LevelPilot::Sighting* LevelPilot::Remembered(double now, double within) const {
    const Sighting* latest = nullptr;
    for (const Sighting& s : sightings_) {
        if (now - s.lastSeen > within) continue;
        if (!latest || s.lastSeen > latest->lastSeen) latest = &s;
    }
    return latest;
}

// ---- acting ----

kit::InputState LevelPilot::Read(kit::CharacterMotor& motor) {
    kit::InputState state;
    const double now = engine_.time().gameTime();
    const float dt = std::max(engine_.time().realDelta(), 1e-4f);
    if (!view_.Look(motor)) return state;
    See(now);
    ReadHud(now);
    Remember(motor.transform().position());
    if (holdingFire()) {
        HoldFire(motor, state, now, dt);
        return state;
    }
    if (const Sighting* target = Target(now)) {
        Engage(motor, *target, state, now, dt);
        return state;
    }
    if (ClearMine(state, now, dt)) return state;
    MaybeReload(state);
    Roam(motor, state, now, dt);
    return state;
}

void LevelPilot::Engage(kit::CharacterMotor& motor, const Sighting& target, kit::InputState& state, double now, float dt) {
    // The same enemy back in view after a moment behind something is the same fight.
    if (target.object.get() != engaged_) {
        engaged_ = target.object.get();
        engagedSince_ = now;
    }
    waitingAt_.reset();  // a fight: afterwards it looks around again from where it stands
    scanned_ = 0;
    searchPoint_.reset();
    state.look = hand_.TurnToward(view_.eye(), view_.forward(), target.at, engaged_, now, dt);
    state.aim = true;
    state.fire = view_.CrosshairOnEnemy() || hand_.offTarget() <= skill_.fireCone;

    if (skill_.hideBelow > 0 && health_ && *health_ < skill_.hideBelow && now - coverTakenAt_ >= kCoverEverySeconds) {
        cover_ = CoverFrom(motor, target.at);
        coverTakenAt_ = now;
    }
    if (cover_ && now - coverTakenAt_ < kCoverSeconds) {
        state.move = MoveToward(motor, *cover_);
        state.block = true;
        state.fire = false;
        return;
    }
    if (skill_.grenadeGroup > 0 && view_.Supplies("GrenadeBtn") > 0 && now - lastGrenade_ >= kGrenadeEverySeconds &&
        glm::distance(motor.transform().position(), target.at) <= kGrenadeRange && hand_.offTarget() < 5.0f) {
        const auto near = std::count_if(sightings_.begin(), sightings_.end(), [&](const Sighting& s) {
            return s.inView && glm::distance(s.at, target.at) <= kGroupRadius;
        });
        if (near >= skill_.grenadeGroup) {
            state.grenade = true;
            lastGrenade_ = now;
        }
    }
    // Stand and shoot: the route waits for the quota anyway. A target that will not go
    // down (out of reach, or not part of the quota) is shot at on the move.
    if (now - engagedSince_ <= skill_.standAndShootSeconds) return;
    // On toward the marker, shooting; with none, closer to the target, not into it.
    const glm::vec3 feet = motor.transform().position();
    const std::optional<glm::vec3> marker = view_.RouteMarker();
    if (!marker && glm::distance(feet, target.object->transform().position()) < kCloseIn) return;
    const glm::vec3 goal = marker.value_or(target.object->transform().position());
    if (!WaitAtHazard(feet, goal, now))
        state.move = Unstick(motor, MoveToward(motor, NextCorner(feet, goal).value_or(goal)), now);
}

// A noticed mine near the way is shot from where the pilot stands (a shot-down mine goes
// off harmlessly); one it has shot at for a while without hitting is walked around from
// then on, however often it turns to another mine and back.
bool LevelPilot::ClearMine(kit::InputState& state, double now, float dt) {
    if (!skill_.shootsMines) return false;
    for (const PlayerView::Seen& mine : view_.Mines(kMineShootRange)) {
        Hazard* hazard = NoticedHazard(*mine.object);
        if (!hazard || hazard->shotAtFor > kMineGiveUpSeconds) continue;
        hazard->shotAtFor += dt;
        state.look = hand_.TurnToward(view_.eye(), view_.forward(), mine.point, mine.object, now, dt);
        state.aim = true;
        state.fire = view_.CrosshairOn(*mine.object);
        return true;
    }
    return false;
}

// No way on to the marker and a barrier in sight: it stands in the way, and goes down to
// gunfire.
bool LevelPilot::BreakBarrier(kit::CharacterMotor& motor, glm::vec3 goal, kit::InputState& state, double now, float dt) {
    auto* navigation = engine_.FindSystem<engine::NavMesh>();
    std::vector<glm::vec3> corners;
    if (!navigation || navigation->FindPath(motor.transform().position(), goal, kOffMesh, corners)) return false;
    const std::vector<PlayerView::Seen> barriers = view_.Barriers(kBarrierRange);
    if (barriers.empty()) return false;
    const PlayerView::Seen& barrier = barriers.front();
    state.look = hand_.TurnToward(view_.eye(), view_.forward(), barrier.point, barrier.object, now, dt);
    state.aim = true;
    state.fire = view_.CrosshairOn(*barrier.object) || hand_.offTarget() <= skill_.fireCone;
    return true;
}

// Nothing to shoot: reloads in the lull when the clip runs low (as a careful player does;
// a careless one lets the gun reload itself when it runs dry in the next fight).
void LevelPilot::MaybeReload(kit::InputState& state) {
    if (skill_.reloadBelow <= 0 || !rounds_ || rounds_->reserve <= 0) return;
    if (clipShare_ < skill_.reloadBelow) state.reload = true;
}

// On toward the HUD's marker; with none (the area waits for its enemies), toward where an
// enemy was last seen, or looking around and searching.
void LevelPilot::Roam(kit::CharacterMotor& motor, kit::InputState& state, double now, float dt) {
    const glm::vec3 feet = motor.transform().position();
    const std::optional<glm::vec3> marker = view_.RouteMarker();
    if (marker) {
        glm::vec3 flat = *marker - feet;
        flat.y = 0;
        if (glm::length(flat) > kArrived) {
            waitingAt_.reset();
            scanned_ = 0;
            searchPoint_.reset();
            if (BreakBarrier(motor, *marker, state, now, dt)) return;
            WalkLooking(motor, *marker, state, now, dt);
            return;
        }
    }
    if (!waitingAt_) {
        waitingAt_ = feet;
        searches_ = 0;
        searched_ = {feet};
        scanned_ = 0;
        scanDirection_ = random_.Chance(0.5) ? 1.0f : -1.0f;
    }
    if (const Sighting* recent = Remembered(now, kRecentSeconds)) {
        // It went behind something: look there, and go and see. One that only shows for
        // a glimpse now and then, never long enough to shoot, is gone after as well.
        state.look = hand_.TurnToward(view_.eye(), view_.forward(), recent->at, nullptr, now, dt);
        const bool outOfSight = now - recent->lastSeen > skill_.reactionSeconds + 0.5;
        const bool onlyGlimpsed = !recent->inView && now - recent->known > skill_.standAndShootSeconds;
        if (outOfSight || onlyGlimpsed) WalkLooking(motor, recent->object->transform().position(), state, now, dt);
        return;
    }
    Search(motor, state, now, dt);
}

// Looks all the way around first; then walks to a spot nearby (where an enemy was last
// seen, or some way off in the open) and looks around there.
void LevelPilot::Search(kit::CharacterMotor& motor, kit::InputState& state, double now, float dt) {
    if (scanned_ < 360.0f && !searchPoint_) {
        state.look = LookAround(now, dt);
        return;
    }
    const glm::vec3 feet = motor.transform().position();
    if (!searchPoint_ || now - searchSince_ > kSearchGiveUpSeconds) {
        const Sighting* last = Remembered(now, kMemorySeconds);
        searchPoint_ =
            last ? std::optional<glm::vec3>(last->object->transform().position()) : SearchPoint(waitingAt_.value_or(feet), feet);
        if (last && glm::distance(*searchPoint_, feet) < 3.0f) searchPoint_ = SearchPoint(waitingAt_.value_or(feet), feet);
        searchSince_ = now;
        ++searches_;
        if (!searchPoint_) {
            state.look = LookAround(now, dt);
            return;
        }
    }
    glm::vec3 flat = *searchPoint_ - feet;
    flat.y = 0;
    if (glm::length(flat) <= kArrived * 2) {
        searched_.push_back(*searchPoint_);
        searchPoint_.reset();
        scanned_ = 0;
        return;
    }
    WalkLooking(motor, *searchPoint_, state, now, dt);
}

glm::vec2 LevelPilot::LookAround(double, float dt) {
    scanned_ += kLookAroundSpeed * dt;
    return hand_.Sweep(view_.forward(), kLookAroundSpeed * scanDirection_, kLevelPitch, dt);
}

// A spot on the walkable area some way from `around` that can be walked to.
// A spot on the walkable area some way from `around` that can be walked to, as far as may
// be from where the pilot has already been: the enemies are ahead, not on the way it came.
std::optional<glm::vec3> LevelPilot::SearchPoint(glm::vec3 around, glm::vec3 from) {
    auto* navigation = engine_.FindSystem<engine::NavMesh>();
    if (!navigation) return std::nullopt;
    const auto nearest = [](const std::vector<glm::vec3>& points, glm::vec3 spot) {
        float best = 1e9f;
        for (glm::vec3 p : points) best = std::min(best, glm::distance(p, spot));
        return best;
    };
    std::vector<glm::vec3> corners;
    std::optional<glm::vec3> best;
    float bestNovelty = -1;
    for (int attempt = 0; attempt < kSearchTries; ++attempt) {
        const float angle = random_.Range(0.0f, glm::two_pi<float>());
        // Nothing found nearby: further afield each time.
        const float wider = std::min(8.0f * static_cast<float>(searches_), 24.0f);
        const float radius = random_.Range(6.0f + wider, 22.0f + wider);
        glm::vec3 spot;
        if (!navigation->NearestPoint(around + glm::vec3(std::cos(angle), 0, std::sin(angle)) * radius, kOffMesh, spot)) continue;
        if (nearest(searched_, spot) < kSearchedRadius) continue;
        const float novelty = nearest(trail_, spot);
        if (novelty <= bestNovelty || !navigation->FindPath(from, spot, kOffMesh, corners)) continue;
        best = spot;
        bestNovelty = novelty;
    }
    return best;
}

// Where the pilot has walked, a point every few metres: what it has seen already.
void LevelPilot::Remember(glm::vec3 feet) {
    if (!trail_.empty() && glm::distance(trail_.back(), feet) > kNewPlace) trail_.clear();  // a new level, or a restart
    if (!trail_.empty() && glm::distance(trail_.back(), feet) < kTrailStep) return;
    trail_.push_back(feet);
    if (trail_.size() > kTrailLength) trail_.erase(trail_.begin());
}

void LevelPilot::HoldFire(kit::CharacterMotor& motor, kit::InputState& state, double now, float dt) {
    wantsHealthKit_ = false;
    if (standing_) return;
    const glm::vec3 feet = motor.transform().position();
    // Past a checkpoint it walks toward the enemies that checkpoint sent, and stands still
    // once one is close.
    if (checkpointPassed_) {
        if (const Sighting* seen = Remembered(now, kRecentSeconds)) {
            state.look = hand_.TurnToward(view_.eye(), view_.forward(), seen->at, nullptr, now, dt);
            if (glm::distance(feet, seen->object->transform().position()) <= kWalkUpTo && seen->inView) {
                standing_ = true;
                return;
            }
            state.move =
                Unstick(motor, MoveToward(motor, NextCorner(feet, seen->object->transform().position()).value_or(seen->at)), now);
            return;
        }
        Search(motor, state, now, dt);
        return;
    }
    if (const std::optional<glm::vec3> marker = view_.RouteMarker()) WalkLooking(motor, *marker, state, now, dt);
}

// ---- walking ----

std::optional<glm::vec3> LevelPilot::NextCorner(glm::vec3 from, glm::vec3 to) const {
    std::vector<glm::vec3> corners;
    auto* navigation = engine_.FindSystem<engine::NavMesh>();
    if (!navigation || !navigation->FindPath(from, to, kOffMesh, corners) || corners.empty()) return std::nullopt;
    // Corners closer than a step count as passed; the last one is the point itself.
    for (glm::vec3 corner : corners) {
        glm::vec3 flat = corner - from;
        flat.y = 0;
        if (glm::length(flat) > kArrived) return corner;
    }
    return std::nullopt;
}

bool LevelPilot::WalkLooking(kit::CharacterMotor& motor, glm::vec3 point, kit::InputState& state, double now, float dt) {
    const glm::vec3 feet = motor.transform().position();
    const glm::vec3 corner = NextCorner(feet, point).value_or(point);
    // Eyes: where it walks, now and then a glance to the side; hurt with nothing in
    // sight, it looks around for the shooter.
    glm::vec3 ahead = corner - feet;
    ahead.y = 0;
    if (glm::length(ahead) < 3.0f) ahead = glm::vec3(point.x - feet.x, 0, point.z - feet.z);
    if (now - hurtAt_ < 1.5) {
        state.look = hand_.Sweep(view_.forward(), skill_.turnSpeed * 0.6f * scanDirection_, kLevelPitch, dt);
    } else if (now < glanceUntil_) {
        state.look = hand_.TurnTo(view_.forward(), AimHand::Angles(ahead) + glm::vec2(glanceYaw_, 0), dt);
    } else {
        state.look = hand_.TurnToward(view_.eye(), view_.forward(), feet + ahead + glm::vec3(0, kEyeHeight, 0), nullptr, now, dt);
        if (now >= nextGlance_) {
            if (nextGlance_ > 0) {
                glanceYaw_ = random_.Range(35.0f, 75.0f) * (random_.Chance(0.5) ? 1.0f : -1.0f);
                glanceUntil_ = now + 0.7;
            }
            nextGlance_ = now + skill_.glanceEverySeconds * random_.Range(0.7f, 1.3f);
        }
    }
    if (WaitAtHazard(feet, corner, now)) return false;
    state.move = Unstick(motor, AroundMines(motor, MoveToward(motor, corner)), now);
    return true;
}

glm::vec2 LevelPilot::MoveToward(kit::CharacterMotor& motor, glm::vec3 point) const {
    glm::vec3 toward = point - motor.transform().position();
    toward.y = 0;
    if (glm::length(toward) <= 0.3f) return glm::vec2(0);
    const glm::vec3 local = glm::inverse(motor.viewHeading()) * glm::normalize(toward);
    const glm::vec2 flat(local.x, local.z);
    return glm::length(flat) > 1e-5f ? glm::normalize(flat) : glm::vec2(0);
}

// A noticed mine ahead is passed at a step's distance, as a player steps around it.
glm::vec2 LevelPilot::AroundMines(kit::CharacterMotor& motor, glm::vec2 move) const {
    if (glm::length(move) < 1e-3f) return move;
    const glm::vec3 feet = motor.transform().position();
    const glm::vec3 heading = motor.viewHeading() * glm::vec3(move.x, 0, move.y);
    glm::vec3 push(0);
    for (const Hazard& h : hazards_) {
        if (!h.noticed || !h.object || h.object->Get<engine::Collider>() == nullptr) continue;
        if (h.object->HasTag("Lazer") || h.object->HasTag("gass") || !h.object->HasTag("Enemy")) continue;
        glm::vec3 off = h.object->transform().position() - feet;
        off.y = 0;
        const float ahead = glm::dot(off, heading);
        if (ahead < 0 || ahead > 4.0f) continue;
        const glm::vec3 side = off - heading * ahead;
        const float gap = glm::length(side);
        if (gap > kMineClearance) continue;
        const glm::vec3 away = gap > 1e-3f ? -side / gap : glm::vec3(heading.z, 0, -heading.x);
        push += away * (kMineClearance - gap);
    }
    if (glm::length(push) < 1e-4f) return move;
    const glm::vec3 world = glm::normalize(heading + push);
    const glm::vec3 local = glm::inverse(motor.viewHeading()) * world;
    return glm::normalize(glm::vec2(local.x, local.z));
}

// A noticed laser or gas cloud on the next stretch of the way.
bool LevelPilot::HazardAhead(glm::vec3 from, glm::vec3 to) const {
    glm::vec3 along = to - from;
    along.y = 0;
    const float length = glm::length(along);
    if (length < 1e-3f) return false;
    const glm::vec3 ahead = from + along / length * std::min(length, 1.5f) + glm::vec3(0, 1, 0);
    for (engine::Collider* collider : engine_.System<engine::Physics>().OverlapSphere(ahead, 0.8f, true)) {
        engine::SceneObject& o = collider->object();
        if (!collider->trigger || !collider->live() || !(o.HasTag("Lazer") || o.HasTag("gass"))) continue;
        for (const engine::SceneObject* owner = &o; owner; owner = owner->parent()) {
            if (Noticed(*owner)) return true;
        }
    }
    return false;
}

// A hazard in the way is waited out for a moment; one that stays (a grid always has a
// half on, a gas cloud does not move) is crossed at a run, as a player takes the hit.
bool LevelPilot::WaitAtHazard(glm::vec3 from, glm::vec3 to, double now) {
    if (now < pushThroughUntil_) return false;
    if (!HazardAhead(from, to)) {
        hazardSeenAt_.reset();
        return false;
    }
    if (!hazardSeenAt_) hazardSeenAt_ = now;
    if (now - *hazardSeenAt_ < skill_.hazardPatience) return true;
    hazardSeenAt_.reset();
    pushThroughUntil_ = now + kPushThroughSeconds;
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
               !hit.object()->HasTag("Enemy");
    };
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * glm::pi<float>() / 4.0f;
        const glm::vec3 spot = here + glm::vec3(std::cos(angle), 0, std::sin(angle)) * kCoverStep;
        if (!blocked(here, spot) && blocked(enemy, spot)) return spot - motor.eyeOffset;
    }
    return std::nullopt;
}

// Walking into a wall or a prop for a second and a half: step aside for a moment.
glm::vec2 LevelPilot::Unstick(kit::CharacterMotor& motor, glm::vec2 move, double now) {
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

}  // namespace app
