/*
 * Forwards a behaviour's routines and timed calls to the engine's scheduler with the behaviour as
 * owner, which is how the engine finds and ends them when it deactivates or destroys the
 * component.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Scenes.h"

namespace engine {

Behaviour::~Behaviour() = default;

RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!engine().CheckChange(&object(), "StartRoutine")) return {};
    // Engine::Sync sets the live flag after OnCreate and before OnActivate, so a start from
    // OnCreate is refused and one from OnActivate passes.
    if (!live()) {
        engine().log().Warning("a routine cannot start on \"" + name() + "\": its behaviour is not active");
        return {};
    }
    return engine().scheduler().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineId id) { engine().scheduler().Stop(id); }
void Behaviour::StopAllRoutines() { engine().scheduler().StopOwnedBy(this); }

CallId Behaviour::CallAfter(float seconds, std::function<void()> call, std::string name) {
    // No live check here: deactivation stops only routines, and timed calls are cancelled on
    // removal.
    if (!engine().CheckChange(&object(), "CallAfter")) return {};
    return engine().scheduler().CallAfter(seconds, std::move(call), this, std::move(name));
}

void Behaviour::CancelCalls() { engine().scheduler().CancelCallsOwnedBy(this); }
void Behaviour::CancelCalls(std::string_view name) { engine().scheduler().CancelCallsOwnedBy(this, name, false); }
bool Behaviour::HasPendingCall() const { return engine().scheduler().HasPendingCall(this, {}, true); }
bool Behaviour::HasPendingCall(std::string_view name) const { return engine().scheduler().HasPendingCall(this, name, false); }

// The engine empties the slot but closes the gap at the end of the frame, so a hook may leave
// mid-pass without shifting other entries.
void Behaviour::LeavePhase(FramePhase phase) { engine().LeavePhase(*this, phase); }

}  // namespace engine
