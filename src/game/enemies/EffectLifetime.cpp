/*
 * Releases a spawned effect to the object pool `seconds` after activation; deactivating it sooner
 * raises `appearance_`, so the pending timer no longer matches and does nothing.
 */
#include "game/enemies/EffectLifetime.h"

#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "engine/scene/ComponentRegistration.h"

namespace game {

void EffectLifetime::OnActivate() {
    const std::uint32_t appearance = appearance_;
    CallAfter(seconds, [this, appearance] {
        if (appearance == appearance_) engine().System<engine::ObjectPool>().Release(object());
    });
}

void EffectLifetime::OnDeactivate() { ++appearance_; }

}  // namespace game

SC_REGISTER_COMPONENT(game::EffectLifetime, "EffectLifetime") { SC_FIELD(seconds); }
