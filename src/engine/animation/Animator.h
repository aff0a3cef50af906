#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

// Runs an animator controller on its object: keeps the parameters, the current state and
// the time spent in it, takes transitions and moves the animated properties. Animators
// advance once per frame by the frame's scaled time, after Update and the routines and
// before OnLateFrame, so a parameter set in Update shows in the same frame.
//
// Disabling the animator freezes it where it is; enabling it again carries on. When its
// object is deactivated it starts over from the entry state with default parameters on
// reactivation, so reactivating an object replays its animation (unless
// `keepStateOnDisable` is set).
class Animator : public Component {
public:
    float speed = 1;
    bool keepStateOnDisable = false;

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Starts the new controller from its entry state with default parameters.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Unknown parameters are ignored with one log line per name.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(std::string_view name) const;

    // Empty without a controller.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const;
    // Passes of the current state so far: 0 on entry, 1 when a state that does not loop
    // has played to its end (and more while it is held there).
    float normalizedTime() const;
    float stateTime() const { return stateTime_; }
    // Goes straight to a state, from its start; unknown states are ignored with a log line.
    void Play(const std::string& state);
    // Back to the entry state with default parameters.
    void Rebind();

    // One step of `delta` scaled seconds; the animator system calls it every frame.
    void Advance(float delta);

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class AnimatorSystem;

    int Parameter(std::string_view name, AnimatorParameterType type, const char* use) const;
    bool Allows(const AnimatorController::Rule& rule) const;
    bool TakeTransition();
    void Enter(int state);
    void ResolveTargets();
    void Apply();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<char> values_;  // per parameter: the bool, or whether the trigger is set
    int state_ = -1;
    float stateTime_ = 0;
    bool startOverOnEnable_ = false;
    std::vector<Ref<SceneObject>> targets_;  // per track of the current state
    bool targetsResolved_ = false;
    mutable std::set<std::string, std::less<>> warned_;
    std::size_t listIndex_ = SIZE_MAX;  // place in the animator system's list while live
};

}  // namespace engine
