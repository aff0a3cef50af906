#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

// Something attached to one game object. Components get the lifecycle calls: Awake once
// when their object is first active, OnEnable/OnDisable whenever they become live or stop
// being live (object active in hierarchy and component enabled), Start once before their
// first frame, OnDestroy when they go.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Live: enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }

    template <typename T>
    T* GetComponent() const;

    // The name this type was registered under for scene files, or its C++ name.
    virtual std::string_view typeName() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class GameObject;

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
};

}  // namespace engine

// Templates that need the complete GameObject are defined there.
#include "engine/core/GameObject.h"
