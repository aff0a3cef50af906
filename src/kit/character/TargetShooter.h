#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace kit {

class CharacterMotor;
class Weapon;

// The trigger finger of a character the player fights: while the character holds still
// (no navigation agent, or one that is stopped or has arrived) and a target is in plain
// sight within range, it turns to it and, once the target has stayed in sight for the
// reaction delay, fires its held gun in bursts with a little scatter. Losing sight, or
// walking on, lowers the gun and starts the reaction over.
class TargetShooter : public engine::Behaviour {
public:
    std::string targetTag = "Player";
    engine::Ref<Weapon> weapon;  // taken into the hands when the character starts
    float sightRange = 30;       // metres
    float reactionDelay = 0.8f;  // seconds in sight before the first round
    std::int32_t burstRounds = 3;
    float burstPause = 1.5f;  // seconds between bursts
    float scatter = 2;        // degrees off the aim a round may go, at most

    bool targetInSight() const { return inSightSince_.has_value(); }
    std::int32_t roundsFired() const { return roundsFired_; }

protected:
    void OnBegin() override;
    void OnFrame() override;

private:
    CharacterMotor* motor() const;
    engine::SceneObject* Target();
    bool HoldsStill() const;
    bool InSight(const engine::SceneObject& target, glm::vec3 eye, glm::vec3 aim) const;
    void Lower(CharacterMotor& motor);
    void AimAt(CharacterMotor& motor, glm::vec3 eye, glm::vec3 aim);
    void FireBurstRound(CharacterMotor& motor, glm::vec3 eye, glm::vec3 aim);
    glm::vec3 Scattered(glm::vec3 direction);

    engine::Ref<engine::SceneObject> target_;
    double nextSearch_ = 0;
    std::optional<double> inSightSince_;
    double burstDueAt_ = 0;
    std::int32_t roundsInBurst_ = 0;
    std::int32_t roundsFired_ = 0;
};

}  // namespace kit
