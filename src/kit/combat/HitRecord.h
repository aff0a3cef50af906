#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTraits.h"

namespace kit {

// What struck: the gun family of the shot, its melee variants, or a blast. The numbers
// are stored in scene files and sent with every hit, so they never change.
enum class HitType : std::int32_t {
    Pistol = 0,
    Rifle = 1,
    Shotgun = 2,
    Sniper = 3,
    Fist = 4,
    Machete = 5,
    PistolMelee = 6,
    RifleMelee = 7,
    ShotgunMelee = 8,
    SniperMelee = 9,
    Explosion = 10,
};

// Fists, blades and gun butts: the hits that a blocking character can stop.
bool IsMelee(HitType type);

// The value sent with "OnHit" to every component of a struck object. Copied when sent, so
// a receiver may keep it.
struct HitRecord {
    glm::vec3 Position;
    glm::vec3 Normal;
    float Damage;
    engine::Ref<engine::SceneObject> Attacker;
    engine::Ref<engine::SceneObject> Target;
    HitType Type;
    float ReactionDelay;

    HitRecord(glm::vec3 position, glm::vec3 normal, float damage, engine::Ref<engine::SceneObject> attacker,
              engine::Ref<engine::SceneObject> target, HitType type, float reactionDelay);

    bool IsMelee() const { return kit::IsMelee(Type); }
};

}  // namespace kit

SC_ENUM_NAMES(kit::HitType, {kit::HitType::Pistol, "Pistol"}, {kit::HitType::Rifle, "Rifle"}, {kit::HitType::Shotgun, "Shotgun"},
              {kit::HitType::Sniper, "Sniper"}, {kit::HitType::Fist, "Fist"}, {kit::HitType::Machete, "Machete"},
              {kit::HitType::PistolMelee, "PistolMelee"}, {kit::HitType::RifleMelee, "RifleMelee"},
              {kit::HitType::ShotgunMelee, "ShotgunMelee"}, {kit::HitType::SniperMelee, "SniperMelee"},
              {kit::HitType::Explosion, "Explosion"});
