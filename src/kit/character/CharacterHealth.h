#pragma once

#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/scene/SceneEvent.h"
#include "kit/combat/HitReceiver.h"

namespace kit {

class CharacterMotor;

// A character's health: current and maximum value, a damage multiplier and a switch for
// taking damage at all. Hits arrive as "OnHit"; hazards arrive as trigger volumes.
class CharacterHealth : public engine::Behaviour, public HitReceiver {
public:
    // Damage of one entry into a laser beam, and of one physics step inside gas.
    static constexpr float kLaserDamage = 10.0f;
    static constexpr float kGasDamagePerStep = 0.2f;
    static constexpr float kHazardShakeIntensity = 0.5f;
    static constexpr float kHazardShakeSeconds = 0.2f;

    float maxHealth = 100;
    float damageMultiplier = 1;
    bool damageEnabled = true;
    // A hit reaction plays this sound, sets the animator's "Hit" trigger when it has one,
    // and raises the event.
    engine::AudioClip hitSound;
    engine::SceneEvent onHitReaction;
    // This character's own zero-health rule; when empty the engine-wide KitHooks one runs.
    std::function<void(CharacterHealth&)> onZeroHealth;
    // Told the new value whenever the health changes (a health bar), and when the
    // character dies (the motor's death operation).
    engine::Signal<float> healthChanged;
    engine::Signal<> died;
    // Told each hit the character takes, before its damage is dealt (where it came from,
    // for the HUD's damage arcs).
    engine::Signal<const HitRecord&> hitTaken;

    float health() const { return health_; }
    // Sets the value as it stands, above the maximum if asked (a health kit may do that).
    void SetHealth(float value);

    // The deal rule: nothing once at zero or while damage is off; otherwise subtract the
    // scaled amount, keep within 0..maximum, tell listeners of a change, and hand a
    // character that reached zero to the zero-health rule.
    void Deal(float amount);

    // A hit reaction spaced by the record's delay plus a deal of its damage, unless the
    // character is throwing a grenade or blocks a melee hit.
    void OnHit(const HitRecord& hit) override;

    // Tells `died` (the motor's death operation).
    void NotifyDied() { died.Emit(); }

    int hitReactionCount() const { return hitReactionCount_; }

    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerInside(engine::Collider& other) override;

private:
    CharacterMotor* motor() const;
    bool CanTakeDamage() const;
    void NotifyIfChanged();
    void RunZeroHealthRule();
    bool IgnoresHit(const HitRecord& hit) const;
    void PlayHitReaction(const HitRecord& hit);
    bool IsPlayer() const;
    void ShakePlayerCamera();

    float health_ = 100;
    float lastNotified_ = 100;
    double nextReactionTime_ = 0;
    int hitReactionCount_ = 0;
};

}  // namespace kit
