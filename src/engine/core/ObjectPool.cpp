/*
 * Reuses template instances by moving them between play, a released list and a per-template idle
 * list. Place takes from the idle list first and builds only when it finds no live instance there.
 * Release merely queues an object; OnEndOfFrame switches it off and makes it idle, so it cannot be
 * spawned again before then. A Member component on each instance carries its template's index and
 * whether it is already queued.
 */
#include "engine/core/ObjectPool.h"

#include "engine/core/Engine.h"

namespace engine {

std::uint32_t ObjectPool::KindOf(const std::string& templateName) {
    // The current list size becomes a new name's index, so the entry must be appended at once to
    // keep map and list in step.
    auto [it, added] = kinds_.try_emplace(templateName, static_cast<std::uint32_t>(kindList_.size()));
    if (added) kindList_.emplace_back();
    return it->second;
}

SceneObject* ObjectPool::Spawn(const std::string& templateName, glm::vec3 position, glm::quat rotation) {
    return Place(templateName, position, &rotation);
}

SceneObject* ObjectPool::SpawnAsBuilt(const std::string& templateName, glm::vec3 position) {
    return Place(templateName, position, nullptr);
}

SceneObject* ObjectPool::Place(const std::string& templateName, glm::vec3 position, const glm::quat* rotation) {
    const std::uint32_t index = KindOf(templateName);
    Kind& kind = kindList_[index];
    while (!kind.idle.empty()) {
        Ref<SceneObject> ref = std::move(kind.idle.back());
        kind.idle.pop_back();
        SceneObject* object = ref.get();
        if (!object) continue;  // destroyed by someone else meanwhile
        // Cleared before activation, so that an OnActivate which releases the object again is not
        // ignored as a repeat.
        object->Get<Member>()->released = false;
        object->transform().SetPositionAndRotation(position, rotation ? *rotation : kind.builtRotation);
        ++kind.placed;
        object->Activate(true);  // may spawn others, and so move the list `kind` is in
        return object;
    }
    std::string error;
    const std::shared_ptr<const ObjectTemplate> tmpl = engine_.templates().Find(templateName, error);
    if (!tmpl) {
        engine_.log().Error("cannot instantiate \"" + templateName + "\": " + error);
        return nullptr;
    }
    // Stays open past Build, so the root is placed and has its Member before the new tree wakes.
    Engine::ConstructionScope scope(engine_);
    SceneObject& object = tmpl->Build(engine_, nullptr);
    kind.builtRotation = object.transform().rotation();
    object.transform().SetPositionAndRotation(position, rotation ? *rotation : kind.builtRotation);
    object.Add<Member>().kind = index;
    ++kindList_[index].placed;  // building may have spawned others and moved the list
    return &object;
}

void ObjectPool::Release(SceneObject& object) {
    Member* member = object.Get<Member>();
    // Spawned instances are roots, so one that has since been given a parent is destroyed rather
    // than kept.
    if (!member || object.parent()) {
        engine_.Destroy(object);
        return;
    }
    if (member->released) return;
    member->released = true;
    released_.emplace_back(object);
}

std::size_t ObjectPool::idleCount(const std::string& templateName) const {
    // Uses find rather than KindOf, so asking about an unknown name adds no entry.
    const auto it = kinds_.find(templateName);
    return it == kinds_.end() ? 0 : kindList_[it->second].idle.size();
}

std::uint64_t ObjectPool::placedCount(const std::string& templateName) const {
    const auto it = kinds_.find(templateName);
    return it == kinds_.end() ? 0 : kindList_[it->second].placed;
}

void ObjectPool::OnEndOfFrame() {
    // Switching one off may release others (its behaviours' OnDeactivate); they go round again.
    while (!released_.empty()) {
        // The swap leaves released_ free to grow while this batch is walked; appending to the list
        // being walked could invalidate the loop.
        releasing_.swap(released_);
        for (const Ref<SceneObject>& ref : releasing_) {
            SceneObject* object = ref.get();
            if (!object) continue;
            object->Activate(false);
            kindList_[object->Get<Member>()->kind].idle.push_back(ref);
        }
        releasing_.clear();
    }
}

void ObjectPool::OnSceneUnloading() {
    // The instances are scene objects and go with the scene.
    for (Kind& kind : kindList_) kind.idle.clear();
    released_.clear();
}

}  // namespace engine
