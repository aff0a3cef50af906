#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Scenes.h"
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

    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDrawUi() {}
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
    std::size_t updateIndex_ = SIZE_MAX;
};

}  // namespace engine
