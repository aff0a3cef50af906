/*
 * Takes health off a character for hits, laser beams and gas, all of which end in Deal. Deal
 * changes the value first, then tells listeners, and only after that reports a death and runs the
 * zero-health rule. OnHit plays the reaction before it deals, so the hit that brings health to
 * zero can still show one.
 */
#include "kit/character/CharacterHealth.h"

#include <algorithm>
#include <utility>

#include "engine/core/Journal.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistration.h"
#include "kit/JournalKinds.h"
#include "kit/KitAudio.h"
#include "kit/KitHooks.h"
#include "kit/character/CharacterMotor.h"
#include "kit/combat/HitFeed.h"

namespace kit {

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr const char* kLaserTag = "Lazer";
constexpr const char* kGasTag = "gass";
}  // namespace

// Does not run the zero-health rule itself, even for a value of 0; after that CanTakeDamage
// refuses further deals.
void CharacterHealth::SetHealth(float value) {
    health_ = value;
    NotifyIfChanged();
}

void CharacterHealth::Deal(float amount) {
    if (!CanTakeDamage()) return;
    const float before = health_;
    // Health set above the maximum drops to it on the next deal: with 150 of 100, an amount of 10
    // leaves 140, cut to 100, and 50 is journalled. A negative maximum counts as 0 because
    // std::clamp needs ordered bounds.
    health_ = std::clamp(health_ - amount * damageMultiplier, 0.0f, std::max(maxHealth, 0.0f));
    if (health_ < before) {
        engine().System<engine::Journal>().Record(journal::kDamage, [&](engine::JournalEntry& e) {
            e.Add("target", object().name()).Add("amount", before - health_).Add("health", health_);
        });
    }
    NotifyIfChanged();
    if (health_ <= 0 && motor()) {
        // A character of the kit that falls is a death the HUD's hit marker can tell from a hit.
        if (!IsPlayer()) HitFeed::Of(engine()).ReportDeath();
        RunZeroHealthRule();
    }
}

bool CharacterHealth::CanTakeDamage() const {
    if (health_ <= 0 || !damageEnabled) return false;
    // A character killed outright (its death operation) keeps whatever health it had;
    // it must not die, or be counted, a second time.
    const CharacterMotor* m = motor();
    return !(m && m->isDead());
}

void CharacterHealth::NotifyIfChanged() {
    if (health_ == lastNotified_) return;
    // Stored before the emit, so a listener that sets the same value again starts no second round.
    lastNotified_ = health_;
    healthChanged.Emit(health_);
}

void CharacterHealth::RunZeroHealthRule() {
    if (onZeroHealth) {
        onZeroHealth(*this);
    } else if (const auto& hook = engine().System<KitHooks>().zeroHealth) {
        hook(*this);
    }
}

// With damage switched off a hit can still play its reaction, but hitTaken stays silent and Deal
// changes nothing.
void CharacterHealth::OnHit(const HitRecord& hit) {
    if (IgnoresHit(hit)) return;
    if (CanTakeDamage()) hitTaken.Emit(hit);
    PlayHitReaction(hit);
    Deal(hit.Damage);
}

bool CharacterHealth::IgnoresHit(const HitRecord& hit) const {
    const CharacterMotor* m = motor();
    if (!m) return false;
    // Mid-throw the character is committed to the animation; a raised guard stops blows.
    return m->isThrowing() || (m->isBlocking() && hit.IsMelee());
}

void CharacterHealth::PlayHitReaction(const HitRecord& hit) {
    if (health_ <= 0) return;
    const double now = time().gameTime();
    // Spaces only the reaction, not the damage. After a hit at 10.0 s with a delay of 0.5, one at
    // 10.3 s shows nothing and does not push the next reaction back.
    if (now < nextReactionTime_) return;
    nextReactionTime_ = now + std::max(hit.ReactionDelay, 0.0f);
    ++hitReactionCount_;
    PlayEffect(*this, hitSound);
    if (auto* animator = Get<engine::Animator>(); animator && animator->HasParameter("Hit")) animator->SetTrigger("Hit");
    onHitReaction.Raise();
}

void CharacterHealth::OnTriggerEntered(engine::Collider& other) {
    if (!IsPlayer() || !other.HasTag(kLaserTag)) return;
    // Goes past OnHit, so a beam also hurts in mid-throw and plays no hit reaction.
    Deal(kLaserDamage);
    ShakePlayerCamera();
}

void CharacterHealth::OnTriggerInside(engine::Collider& other) {
    if (!IsPlayer() || !other.HasTag(kGasTag)) return;
    ShakePlayerCamera();
    // Going through OnHit keeps gas from hurting during a throw and spaces its reactions, while
    // each step still deals its 0.2.
    OnHit(HitRecord(glm::vec3(0), glm::vec3(0), kGasDamagePerStep, &object(), nullptr, HitType::Rifle, 1.0f));
}

bool CharacterHealth::IsPlayer() const { return HasTag(kPlayerTag); }

void CharacterHealth::ShakePlayerCamera() {
    if (CharacterMotor* m = motor()) m->Jolt(kHazardShakeIntensity, kHazardShakeSeconds);
}

CharacterMotor* CharacterHealth::motor() const { return Get<CharacterMotor>(); }

}  // namespace kit

SC_REGISTER_COMPONENT(kit::CharacterHealth, "CharacterHealth") {
    r.Property<float>(
        "health", [](const kit::CharacterHealth& h) { return h.health(); },
        [](kit::CharacterHealth& h, float v) { h.SetHealth(v); });
    SC_FIELD(maxHealth);
    SC_FIELD(damageMultiplier);
    SC_FIELD(damageEnabled);
    SC_FIELD(hitSound);
    SC_FIELD(onHitReaction);
    SC_METHOD(SetHealth);
    SC_METHOD(Deal);
}
