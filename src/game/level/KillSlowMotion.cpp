/*
 * Drops the time scale for a kill and brings it back over several frames, unless a freeze
 * intervenes.
 */
#include "game/level/KillSlowMotion.h"

#include "engine/time/Time.h"

namespace game {

engine::Routine KillSlowMotion::Run(engine::Time& time) {
    if (time.scale() == 0) co_return;
    time.SetScale(kScale);
    co_await engine::WaitRealSeconds(kHoldSeconds);
    // The frame time is itself scaled, so the ramp speeds up: 0.2 to 1 takes roughly 0.8 real
    // seconds.
    for (float s = kRampStart; s < 1.0f; s += 2 * time.delta()) {
        if (time.scale() == 0) co_return;
        time.SetScale(s);
        co_await engine::NextFrame();
    }
    if (time.scale() == 0) co_return;
    time.SetScale(1.0f);
}

}  // namespace game
