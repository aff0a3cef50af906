#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Behaviour::~Behaviour() = default;

RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        engine().log().Warning("a routine cannot start on \"" + name() + "\": its behaviour is not active");
        return {};
    }
    return engine().scheduler().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineId id) { engine().scheduler().Stop(id); }
void Behaviour::StopAllRoutines() { engine().scheduler().StopOwnedBy(this); }

InvokeId Behaviour::Invoke(std::function<void()> call, float seconds, std::string name) {
    return engine().scheduler().Invoke(std::move(call), seconds, this, std::move(name));
}

void Behaviour::CancelInvoke() { engine().scheduler().CancelInvokesOwnedBy(this); }
void Behaviour::CancelInvoke(std::string_view name) { engine().scheduler().CancelInvokesOwnedBy(this, name, false); }
bool Behaviour::IsInvoking() const { return engine().scheduler().IsInvoking(this, {}, true); }
bool Behaviour::IsInvoking(std::string_view name) const { return engine().scheduler().IsInvoking(this, name, false); }

Time& Behaviour::time() const { return engine().time(); }
Log& Behaviour::log() const { return engine().log(); }
Random& Behaviour::random() const { return engine().random(); }
SettingsStore& Behaviour::settings() const { return engine().settings(); }
SceneManager& Behaviour::scenes() const { return engine().scenes(); }

}  // namespace engine
