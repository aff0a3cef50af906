#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace engine {

class Collider;
struct Collision;

// A component with per-frame calls, routines, timed calls and physics messages.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Runs the routine at once up to its first wait. It ends when this behaviour stops
    // being live (disabled, object deactivated or destroyed). Refused while not live.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Calls `call` after `seconds` of scaled time. Pending calls survive disabling, as a
    // timer set on an object would, and go with the object.
    InvokeId Invoke(std::function<void()> call, float seconds, std::string name = {});
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

protected:
    Behaviour() = default;

    // Shorthands for the engine's services.
    Time& time() const;
    Log& log() const;
    Random& random() const;
    SettingsStore& settings() const;
    SceneManager& scenes() const;

private:
    friend class Engine;
    std::size_t updateIndex_ = SIZE_MAX;
};

}  // namespace engine
