#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Scheduler.h"
#include "engine/core/Scenes.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace engine {

class Collider;
struct Contact;

// A component with per-frame calls, routines, timed calls and physics messages.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    Behaviour* AsBehaviour() override { return this; }

    // Runs the routine at once up to its first wait. It ends when this behaviour stops
    // being live (disabled, object deactivated or destroyed). Refused while not live.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Calls `call` after `seconds` of scaled time. Pending calls survive disabling, as a
    // timer set on an object would, and go with the object.
    CallId CallAfter(float seconds, std::function<void()> call, std::string name = {});
    void CancelCalls();
    void CancelCalls(std::string_view name);
    bool HasPendingCall() const;
    bool HasPendingCall(std::string_view name) const;

    // A behaviour that does not override one of these is never called for it again after
    // the first time: the base version takes it out of that phase of the frame.
    virtual void OnPhysicsStep() { LeavePhase(FramePhase::PhysicsStep); }
    virtual void OnFrame() { LeavePhase(FramePhase::Frame); }
    virtual void OnLateFrame() { LeavePhase(FramePhase::LateFrame); }
    virtual void OnDrawUi() { LeavePhase(FramePhase::DrawUi); }
    virtual void OnTriggerEntered(Collider&) {}
    virtual void OnTriggerInside(Collider&) {}
    virtual void OnTriggerLeft(Collider&) {}
    virtual void OnContact(const Contact&) {}

protected:
    Behaviour() = default;

    // Shorthands for the engine's services.
    Time& time() const;
    Log& log() const;
    Random& random() const;
    SettingsStore& settings() const;
    Scenes& scenes() const;

private:
    friend class Engine;
    // The frame's per-behaviour phases, in the order they run.
    enum FramePhase : std::uint8_t { PhysicsStep, Frame, LateFrame, DrawUi, kPhaseCount };
    void LeavePhase(FramePhase phase);

    // Where this behaviour sits in each of the engine's phase lists; SIZE_MAX once out.
    std::array<std::size_t, kPhaseCount> phaseIndex_{SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
};

}  // namespace engine

// The shorthands need the complete Engine, which knows Behaviour only by name.
#include "engine/core/Engine.h"

namespace engine {

inline Time& Behaviour::time() const { return engine().time(); }
inline Log& Behaviour::log() const { return engine().log(); }
inline Random& Behaviour::random() const { return engine().random(); }
inline SettingsStore& Behaviour::settings() const { return engine().settings(); }
inline Scenes& Behaviour::scenes() const { return engine().scenes(); }

}  // namespace engine
