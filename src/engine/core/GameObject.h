/*
 * Holds one node of the scene tree. Ownership runs downwards: a node owns its children and
 * components through unique_ptr, while parent_ points back without owning. The component searches,
 * down the tree or up it, rest on a dynamic_cast over components_, so T may be an interface as
 * well as a component class. They pass over components already marked destroying_, and the
 * pointers they return own nothing.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

// A node of the scene graph: a name, a tag, an active flag, a transform, ordered
// children and components. Created and destroyed only through the Engine.
class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool persistent() const { return persistent_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    // Throws std::out_of_range when index is not below childCount().
    GameObject& GetChild(std::size_t index) const { return *children_.at(index); }
    // The child with this name, or null; `path` may name nested children as "a/b/c".
    GameObject* Find(std::string_view path) const;
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    // The path from the root, names joined by '/'.
    std::string path() const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move: handing the unique_ptr to Attach does not change the component's
        // heap address.
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }
    // For a component whose concrete type is chosen at run time; the caller gives up ownership.
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroying_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (c->destroying_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }
    // Depth first, this object included; inactive objects only when asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search of its whole branch, even if a child below it has
        // activeSelf_ true.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <typename T>
    T* GetComponentInParent() const {
        // Starts with this object itself and does not look at the active flags on the way up.
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // Calls `fn` on every component that implements the interface, as a message would.
    template <typename Interface, typename Fn>
    void ForEach(Fn&& fn) const {
        // GetComponents returns a separate vector, so `fn` may add components, which are not
        // visited in this call. It must not free one that is still to come.
        for (Interface* target : GetComponents<Interface>()) fn(*target);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

private:
    friend class Engine;

    Component& Attach(std::unique_ptr<Component> component);
    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        // One vector is filled through the whole recursion, a parent's components before those of
        // its children.
        for (T* t : GetComponents<T>()) found.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(found, includeInactive);
    }

    Engine& engine_;
    std::string name_;
    // Until SetTag is called, CompareTag("Untagged") is true.
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroying_ = false;
    GameObject* parent_ = nullptr;
    // Receives this object while children_ and components_ are not yet constructed, so the
    // Transform constructor must not use them.
    Transform transform_{*this};
    std::vector<std::unique_ptr<GameObject>> children_;
    // Declared after name_ and transform_, which therefore outlive the components and can still be
    // read in their destructors.
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
    // Defined here because it needs the full GameObject. object_ is used unchecked, so a component
    // cannot call this from its constructor, which runs before Attach.
    return object_->GetComponent<T>();
}

}  // namespace engine
