#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

// A sliding gate that opens while the player is inside its trigger volume and closes
// when the player leaves, with a sound each way when sound effects are on.
class GateController : public engine::Behaviour {
public:
    static constexpr const char* kOpenParameter = "Open";

    engine::Ref<engine::Animator> thisAnimator;
    engine::Ref<engine::AudioSource> thisSource;
    engine::AudioClip doorOpenClip;
    engine::AudioClip doorCloseClip;

    bool open() const { return open_; }

protected:
    void OnBegin() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;

private:
    void Swing(bool open, const engine::AudioClip& clip);

    bool open_ = false;
};

}  // namespace game
