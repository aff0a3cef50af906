#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animator;
class Engine;

// Advances every live animator once per frame by the frame's scaled time, after Update
// and the routines, before OnLateFrame.
class AnimatorSystem : public EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Animation; }
    explicit AnimatorSystem(Engine& engine) : engine_(engine) {}

    void OnAfterRoutines() override;
    std::size_t liveCount() const { return animators_.size(); }

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);

    Engine& engine_;
    std::vector<Animator*> animators_;
};

}  // namespace engine
