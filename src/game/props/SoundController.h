#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

// An ambient sound source that plays when its object is enabled, if sound effects are on,
// and is silent otherwise; it looks at the setting again only when next enabled.
class SoundController : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> thisSource;

protected:
    void OnActivate() override;
};

}  // namespace game
