#include "kit/weapons/Gun.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/ParticleWorld.h"
#include "engine/scene/ComponentRegistration.h"
#include "kit/KitAudio.h"
#include "kit/combat/HitReceiver.h"
#include "kit/combat/HitFeed.h"

namespace kit {

namespace {
// Frame times are floats: without some slack a 10-a-second gun at 50 frames a second would
// wait six frames between rounds instead of five.
constexpr double kShotTimeSlack = 1e-4;
}  // namespace

bool Gun::CanFire() const { return live() && !reloading_ && clip > 0 && time().gameTime() + kShotTimeSlack >= nextShotTime_; }

bool Gun::Fire(const AimRay& ray, engine::SceneObject* shooter) {
    if (!CanFire()) {
        if (clip <= 0 && autoReload) Reload();
        if (clip <= 0 && reserve <= 0) ClickEmpty();
        return false;
    }
    --clip;
    ++shotsFired_;
    // A rate of zero or less is a content mistake; a round a second keeps the gun usable.
    nextShotTime_ = time().gameTime() + (fireRate > 0 ? 1.0 / fireRate : 1.0);
    PlayEffect(*this, fireSound);
    onFire.Raise();
    Hitscan(ray, shooter);
    if (clip <= 0 && autoReload) Reload();
    return true;
}

void Gun::Hitscan(const AimRay& ray, engine::SceneObject* shooter) {
    if (glm::length(ray.direction) < 1e-5f) return;
    const glm::vec3 direction = glm::normalize(ray.direction);
    engine::RayHit hit;
    if (!engine().System<engine::Physics>().Raycast(ray.origin, direction, range, hit, false, shooter)) {
        ShowShot(ray.origin + direction * range, nullptr);
        return;
    }
    ShowShot(hit.point, &hit);
    engine::SceneObject* struck = hit.object();
    if (!struck) return;
    const bool feedback = shooter && shooter->HasTag("Player") && HitFeed::IsEnemy(*struck);
    HitFeed& feed = HitFeed::Of(engine());
    const std::uint64_t deathsBefore = feed.deaths();
    SendHit(*struck, HitRecord(hit.point, hit.normal, damage, shooter, struck, hitType, reactionDelay));
    if (feedback) feed.ReportHit(feed.deaths() != deathsBefore, time().realClock());
}

// A held trigger on an empty gun clicks at the gun's own pace, not every frame.
void Gun::ClickEmpty() {
    if (!live() || time().gameTime() < nextEmptyClick_) return;
    nextEmptyClick_ = time().gameTime() + std::max(fireRate > 0 ? 1.0 / fireRate : 1.0, 0.25);
    PlayEffect(*this, emptySound);
}

// The round's streak from the muzzle (the front of the gun) and what it leaves where it
// strikes: looks only.
void Gun::ShowShot(glm::vec3 end, const engine::RayHit* hit) {
    constexpr float kMuzzleAhead = 0.35f, kTracerWidth = 0.035f, kTracerLife = 0.06f;
    const glm::vec3 muzzle = transform().position() + transform().forward() * kMuzzleAhead;
    if (tracerColor.a > 0)
        engine().System<engine::ParticleWorld>().EmitStreak(muzzle, end, tracerColor, kTracerWidth, kTracerLife);
    if (hit && impactEffect) engine().Spawn(impactEffect.name, hit->point, engine::LookRotation(hit->normal));
}

void Gun::Reload() {
    if (reloading_ || clip >= clipSize || reserve <= 0 || !live()) return;
    StartRoutine(ReloadRoutine());
}

engine::Routine Gun::ReloadRoutine() {
    reloading_ = true;
    PlayEffect(*this, reloadSound);
    onReload.Raise();
    co_await engine::WaitSeconds(reloadTime);
    const std::int32_t moved = std::min(clipSize - std::max(clip, 0), reserve);
    clip += moved;
    reserve -= moved;
    reloading_ = false;
}

void Gun::OnDeactivate() {
    // Putting the weapon away ends the reload routine; the rounds stay where they were.
    reloading_ = false;
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::Gun, "Gun") {
    SC_FIELD(damage);
    SC_FIELD(fireRate);
    SC_FIELD(clipSize);
    SC_FIELD(clip);
    SC_FIELD(reserve);
    SC_FIELD(reloadTime);
    SC_FIELD(range);
    SC_FIELD(hitType);
    SC_FIELD(reactionDelay);
    SC_FIELD(autoReload);
    SC_FIELD(fireSound);
    SC_FIELD(reloadSound);
    SC_FIELD(emptySound);
    SC_FIELD(impactEffect);
    SC_FIELD(tracerColor);
    SC_FIELD(onFire);
    SC_FIELD(onReload);
    SC_METHOD(Reload);
}
