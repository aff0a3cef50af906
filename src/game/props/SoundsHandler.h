#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/Ref.h"

namespace game {

// The gate sounds the scene's gates share. It publishes itself when enabled; it must be
// enabled before any gate of the scene starts.
class SoundsHandler : public engine::Behaviour {
public:
    static constexpr engine::PerEngineRef<SoundsHandler> instance{};

    engine::AudioClip DoorOpenClip;
    engine::AudioClip DoorCloseClip;

protected:
    void OnActivate() override;
};

}  // namespace game
