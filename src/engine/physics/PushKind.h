#pragma once

namespace engine {

// How ApplyForce reads its vector: a force or acceleration spread over the next physics
// step, or an impulse or velocity change applied at once.
enum class PushKind { Force, Impulse, Acceleration, SpeedChange };

}  // namespace engine
