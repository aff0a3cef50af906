/*
 * Runs a controller's state machine on one object. The setters only write into values_, indexed
 * like the controller's parameters; Advance later moves the state's clock, poses the tracks and
 * tests the transitions against those values. Entering a state resets the clock and marks targets_
 * stale, and the next Apply looks them up again. The controller itself is shared and const, so
 * everything that changes while playing is kept here.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

namespace {
// currentStateName returns a reference, so the empty name must outlive the call.
const std::string kNoState;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // The names already warned about belonged to the old controller, so the new one may report
    // them again.
    warned_.clear();
    if (controller_) {
        Rebind();
    } else {
        values_.clear();
        state_ = -1;
        stateTime_ = 0;
        targets_.clear();
        targetsResolved_ = false;
    }
}

// Gives the index into values_, or -1, on which the callers do nothing. A parameter of another
// type counts as missing, so SetBool cannot set a trigger.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* use) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index >= 0 && controller_->parameter(index).type == type) return index;
    // Once per name: a behaviour that sets a missing parameter every frame must not flood the log.
    if (warned_.insert(std::string(name)).second) {
        std::string why = !controller_ ? "it has no controller"
                          : index < 0  ? "its controller has no such parameter"
                                       : "the parameter is of another type";
        engine().log().Warning("Animator on " + fields::Quote(this->name()) + ": " + use + " " + fields::Quote(name) +
                               " ignored, " + why);
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int p = Parameter(name, AnimatorParameterType::Bool, "SetBool");
    if (p >= 0) values_[static_cast<std::size_t>(p)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int p = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return p >= 0 && values_[static_cast<std::size_t>(p)] != 0;
}

void Animator::SetTrigger(const std::string& name) {
    const int p = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (p >= 0) values_[static_cast<std::size_t>(p)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    const int p = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (p >= 0) values_[static_cast<std::size_t>(p)] = 0;
}

bool Animator::HasParameter(std::string_view name) const { return controller_ && controller_->FindParameter(name) >= 0; }

const std::string& Animator::currentStateName() const {
    return controller_ && state_ >= 0 ? controller_->state(state_).name : kNoState;
}

// The state_ test keeps an empty `name` from matching the empty name returned when there is no
// state.
bool Animator::IsInState(std::string_view name) const { return state_ >= 0 && currentStateName() == name; }

float Animator::normalizedTime() const {
    if (!controller_ || state_ < 0) return 0;
    // Build replaces a length of 0 with a positive one, so this never divides by zero. A state of
    // length 2 at time 3 gives 1.5.
    return stateTime_ / controller_->state(state_).length;
}

void Animator::Play(const std::string& state) {
    const int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        engine().log().Warning("Animator on " + fields::Quote(name()) + ": Play " + fields::Quote(state) +
                               " ignored, no such state");
        return;
    }
    // Parameters and pending triggers are kept, unlike in Rebind. Playing the current state
    // restarts it.
    Enter(index);
}

void Animator::Rebind() {
    if (!controller_) return;
    values_.assign(controller_->parameterCount(), 0);
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const AnimatorParameter& p = controller_->parameter(static_cast<int>(i));
        // A trigger starts unset whatever its defaultValue holds.
        values_[i] = p.type == AnimatorParameterType::Bool && p.defaultValue;
    }
    Enter(controller_->entryState());
}

void Animator::Advance(float delta) {
    if (!controller_ || state_ < 0) return;
    // A negative `speed` counts as 0 and holds the pose. With delta 0.1, speed 3 and a state speed
    // of 0.5 the clock moves by 0.15.
    stateTime_ += delta * std::max(speed, 0.0f) * controller_->state(state_).speed;
    // The state being left shows its pose at the time it reached, so a door that opens
    // over one second ends fully open rather than one frame short.
    Apply();
    // The second Apply shows the new state's first pose in the same update. Time past the exit
    // point is not carried over, because Enter starts at 0.
    if (TakeTransition()) Apply();
}

// Each test can only refuse, so a part the rule lacks does not hold it back. The trigger is only
// looked at here; it is cleared when the rule is taken.
bool Animator::Allows(const AnimatorController::Rule& rule) const {
    for (const auto& [parameter, wanted] : rule.conditions) {
        if ((values_[static_cast<std::size_t>(parameter)] != 0) != wanted) return false;
    }
    if (rule.trigger >= 0 && values_[static_cast<std::size_t>(rule.trigger)] == 0) return false;
    // normalizedTime keeps counting across loops, so an exit time of 0.5 holds from the middle of
    // the first pass onwards, not just in the second half of each pass.
    if (rule.exitTime && normalizedTime() < *rule.exitTime) return false;
    return true;
}

// At most one transition per update, so that two states whose conditions both hold
// cannot bounce between each other within a frame.
bool Animator::TakeTransition() {
    const auto take = [this](const AnimatorController::Rule& rule) {
        // Uses up this rule's trigger only; other triggers stay set for later updates.
        if (rule.trigger >= 0) values_[static_cast<std::size_t>(rule.trigger)] = 0;
        Enter(rule.to);
        return true;
    };
    for (const auto& rule : controller_->anyStateRules()) {
        // Rules from any state come before the state's own. Those leading to the current state are
        // skipped, or a bool that stays true would restart it on each update.
        if (rule.to != state_ && Allows(rule)) return take(rule);
    }
    for (const auto& rule : controller_->rulesFrom(state_)) {
        if (Allows(rule)) return take(rule);
    }
    return false;
}

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
    targetsResolved_ = false;  // found on the next update: fields may set a controller before the tree is whole
}

void Animator::ResolveTargets() {
    const auto& tracks = controller_->state(state_).tracks;
    targets_.assign(tracks.size(), nullptr);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // An empty path means the animator's own object. The "path:" prefix keeps these entries
        // apart from parameter names in warned_. A missing child leaves its slot empty until a
        // state is entered again.
        SceneObject* target = tracks[i].path.empty() ? &object() : object().FindByPath(tracks[i].path);
        if (!target && warned_.insert("path:" + tracks[i].path).second) {
            engine().log().Warning("Animator on " + fields::Quote(name()) + ": state " +
                                   fields::Quote(controller_->state(state_).name) + " animates " + fields::Quote(tracks[i].path) +
                                   ", which is not a child");
        }
        targets_[i].Reset(target);
    }
    targetsResolved_ = true;
}

void Animator::Apply() {
    const AnimatorState& state = controller_->state(state_);
    if (state.tracks.empty()) return;
    if (!targetsResolved_) ResolveTargets();
    // With length 2 and time 5, a looping state samples at 1 and any other holds its end at 2.
    const float at = state.loop ? std::fmod(stateTime_, state.length) : std::min(stateTime_, state.length);
    for (std::size_t i = 0; i < state.tracks.size(); ++i) {
        SceneObject* target = targets_[i].get();
        if (!target) continue;
        const glm::vec3 value = state.tracks[i].Sample(at);
        Transform& t = target->transform();
        switch (state.tracks[i].property) {
            case AnimatedProperty::LocalPosition:
                t.SetLocalPosition(value);
                break;
            case AnimatedProperty::LocalEulerAngles:
                t.SetLocalEulerAngles(value);
                break;
            case AnimatedProperty::LocalScale:
                t.SetLocalScale(value);
                break;
        }
    }
}

void Animator::OnActivate() {
    // The flag is set only when the object went inactive with the animator still enabled, so a
    // first activation keeps the state it already has.
    if (startOverOnEnable_ && !keepStateOnDisable) Rebind();
    startOverOnEnable_ = false;
    engine().System<AnimatorSystem>().Add(*this);
}

void Animator::OnDeactivate() {
    if (AnimatorSystem* system = engine().FindSystem<AnimatorSystem>()) system->Remove(*this);
    // Still enabled means the object went inactive, which starts the animation over.
    if (enabled()) startOverOnEnable_ = true;
}

SC_REGISTER_COMPONENT(Animator, "Animator") {
    // Goes through SetController, so that assigning the field also resets the values and enters
    // the entry state.
    r.Property<std::shared_ptr<const AnimatorController>>(
        "controller", [](const Animator& a) { return a.controller(); },
        [](Animator& a, std::shared_ptr<const AnimatorController> c) { a.SetController(std::move(c)); });
    SC_FIELD(speed).Unit("× clip speed");
    SC_FIELD(keepStateOnDisable);
    SC_METHOD(SetTrigger);
    SC_METHOD(ResetTrigger);
    SC_METHOD(Play);
    SC_METHOD(Rebind);
}

}  // namespace engine
