#pragma once

namespace engine {

// How AddForce reads its vector: a force or acceleration spread over the next physics
// step, or an impulse or velocity change applied at once.
enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

}  // namespace engine
