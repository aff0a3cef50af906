#include "kit/combat/HitReceiver.h"

#include "engine/core/GameObject.h"

namespace kit {

void SendHit(engine::GameObject& target, const HitRecord& hit) {
    target.ForEach<HitReceiver>([&hit](HitReceiver& receiver) { receiver.OnHit(hit); });
}

}  // namespace kit
