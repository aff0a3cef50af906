/*
 * Passes one hit record, by reference, to each receiver on an object.
 */
#include "kit/combat/HitReceiver.h"

#include "engine/core/SceneObject.h"

namespace kit {

void SendHit(engine::SceneObject& target, const HitRecord& hit) {
    target.ForEach<HitReceiver>([&hit](HitReceiver& receiver) { receiver.OnHit(hit); });
}

}  // namespace kit
