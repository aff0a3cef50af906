#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

// A node of the scene graph: a name, a tag, an active flag, a transform, ordered
// children and components. Created and destroyed only through the Engine.
class SceneObject final : public Object {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool HasTag(std::string_view tag) const { return tag_ == tag; }

    bool active() const { return active_; }
    // The child searches test this flag, not active().
    bool live() const { return live_; }
    void Activate(bool active);
    bool persistent() const { return persistent_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    // Throws std::out_of_range for a bad index, as vector::at does.
    SceneObject& child(std::size_t index) const { return *children_.at(index); }
    // The child with this name, or null; `path` may name nested children as "a/b/c".
    SceneObject* FindByPath(std::string_view path) const;
    // Does nothing when the new parent is the current one, this object itself or one of its
    // descendants. Null makes the object a root.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    std::size_t siblingIndex() const;
    void MoveToSiblingIndex(std::size_t index);
    // The path from the root, names joined by '/'.
    std::string path() const;

    template <typename T, typename... Args>
    T& Add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the pointer is moved away; the component stays at the same heap address, so
        // the reference remains good.
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }
    Component& Add(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <typename T>
    T* Get() const {
        for (const auto& c : components_) {
            if (c->destroying_) continue;
            if (auto* t = ComponentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetAll() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (c->destroying_) continue;
            if (auto* t = ComponentCast<T>(c.get())) found.push_back(t);
        }
        return found;
    }
    // Depth first, this object included; inactive objects only when asked for.
    template <typename T>
    T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !live_) return nullptr;
        if (T* t = Get<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <typename T>
    T* GetInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (T* t = o->Get<T>()) return t;
        }
        return nullptr;
    }
    // Calls `fn` on every component that implements the interface, as a message would.
    // Components added meanwhile are not called; none is removed before the frame ends.
    template <typename Interface, typename Fn>
    void ForEach(Fn&& fn) const {
        const std::size_t count = components_.size();
        for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroying_) continue;
            if (auto* target = ComponentCast<Interface>(c)) fn(*target);
        }
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    // Room for this many children and components, for a builder that knows what is coming.
    void Reserve(std::size_t children, std::size_t components) {
        children_.reserve(children);
        components_.reserve(components);
    }

private:
    friend class Engine;

    Component& Attach(std::unique_ptr<Component> component);
    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        // The same pruning as in GetInChildren, so both agree on which objects count.
        if (!includeInactive && !live_) return;
        for (T* t : GetAll<T>()) found.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(found, includeInactive);
    }

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    // This object's own switch, changed by Activate; live_ is kept apart from it.
    bool active_ = true;
    bool live_ = true;
    // Cleared by SetParent when the object gets a parent.
    bool persistent_ = false;
    bool destroying_ = false;
    // Not owning; null for a root. It must match the list that holds this object, since SetParent
    // and the sibling functions pick that list by it.
    SceneObject* parent_ = nullptr;
    // Stores just a reference to this object, so it may be built before the members below exist.
    Transform transform_{*this};
    // The vector may reallocate, but the nodes are separate heap objects, so pointers to them
    // survive reordering and reparenting.
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because it needs the complete SceneObject. Attach sets object_ after the
// component's constructor has run, so call this once attached and not from the constructor.
template <typename T>
T* Component::Get() const {
    return object_->Get<T>();
}

// Asked for many times a frame by every behaviour: kept inline.
inline Transform& Component::transform() const { return object_->transform(); }
inline Engine& Component::engine() const { return object_->engine(); }
inline const std::string& Component::name() const { return object_->name(); }
inline const std::string& Component::tag() const { return object_->tag(); }
inline bool Component::HasTag(std::string_view tag) const { return object_->HasTag(tag); }

}  // namespace engine
