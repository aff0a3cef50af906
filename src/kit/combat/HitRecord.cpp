/*
 * Builds hit records and tells melee hit types from the rest by their enum values.
 */
#include "kit/combat/HitRecord.h"

#include <utility>

namespace kit {

bool IsMelee(HitType type) {
    const auto n = static_cast<std::int32_t>(type);
    // Both ends count, so the melee types must stay one unbroken run: a type inserted between them
    // becomes melee.
    return n >= static_cast<std::int32_t>(HitType::Fist) && n <= static_cast<std::int32_t>(HitType::SniperMelee);
}

HitRecord::HitRecord(glm::vec3 position, glm::vec3 normal, float damage, engine::Ref<engine::SceneObject> attacker,
                     engine::Ref<engine::SceneObject> target, HitType type, float reactionDelay)
    : Position(position),
      Normal(normal),
      Damage(damage),
      Attacker(std::move(attacker)),
      Target(std::move(target)),
      Type(type),
      ReactionDelay(reactionDelay) {}

}  // namespace kit
