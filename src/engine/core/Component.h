#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Engine;
class SceneObject;
class Transform;

// Something attached to one game object. Components get the lifecycle calls: OnBuilt once
// when the tree they came with (a scene, a spawned template) is complete, active or not;
// OnCreate once when their object is first active, OnActivate/OnDeactivate whenever they
// become live or stop being live (object active in hierarchy and component enabled),
// OnBegin once before their first frame, OnRemove when they go.
class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool HasTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Live: enabled and its object active in the hierarchy.
    bool live() const { return live_; }
    bool started() const { return started_; }
    // Being destroyed: it goes at the end of this frame and is no longer found by Get.
    bool removing() const { return destroying_; }

    template <typename T>
    T* Get() const;

    // This component as a behaviour, or null: a cheaper question than a dynamic_cast, asked
    // for every component a physics message might reach.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    // The name this type was registered under for scene files, or its C++ name.
    virtual std::string_view typeName() const;
    // For the component registry: the name scene files know a type by.
    static void NameType(std::type_index type, std::string_view name);

protected:
    Component() : Object(JoinsLater{}) {}

    // For what a scene does at its start for objects that wait inactive (a panel that
    // opens later); most components want OnCreate.
    virtual void OnBuilt() {}
    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnBegin() {}
    virtual void OnDeactivate() {}
    virtual void OnRemove() {}

private:
    friend class Engine;
    friend class SceneObject;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool built_ = false;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
};

}  // namespace engine

// Templates that need the complete SceneObject are defined there.
#include "engine/core/SceneObject.h"
