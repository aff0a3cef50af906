/*
 * Implements the changes a scene object makes to itself and to its place in the tree. An object is
 * owned by a unique_ptr in its parent's child list, or in the engine's root list when it has no
 * parent, so moving one means moving that pointer between or within these lists. Reparenting and
 * reordering finish with the lists and parent links first and tell the engine afterwards, when
 * both already agree.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/core/JournalKinds.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : Object(engine.objectSlots()), engine_(engine), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children and components go with their owner; their handles test false from here on.
    components_.clear();
    children_.clear();
}

void SceneObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // Reported once for the old tag and once for the new; the first call must come before the
    // assignment, which overwrites the old name.
    engine_.TagChanged(tag_);
    tag_ = std::move(tag);
    engine_.TagChanged(tag_);
}

void SceneObject::Activate(bool active) {
    if (!engine_.CheckChange(this, "Activate")) return;
    if (active_ == active) return;
    active_ = active;
    engine_.RefreshHierarchy(*this);
    // Panels (the game names them so) coming and going are what a transcript shows of the
    // UI; a scene being built sets its panels up without showing anything yet.
    if (!engine_.constructing() && (name_.ends_with("Panel") || name_.ends_with("panel"))) {
        if (Journal* journal = engine_.FindSystem<Journal>()) {
            journal->Record(active ? journal::kPanelShown : journal::kPanelHidden,
                            [&](JournalEntry& e) { e.Add("path", path()); });
        }
    }
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    (void)engine_.CheckChange(this, "Add");
    // Its removal has passed this object's components already: the new one would never hear OnRemove.
    SC_DEBUG_CHECK(!destroying_,
                   "Add(" + std::string(component->typeName()) + ") to \"" + path() + "\", which is being destroyed");
    Component& c = *component;
    // The owner and the slot are set before the engine hears of the component. `c` stays valid
    // through the push because the vector moves only the owning pointers.
    c.object_ = this;
    static_cast<Object&>(c).TakeSlot(engine_.objectSlots());
    components_.push_back(std::move(component));
    engine_.OnComponentAttached(c);
    return c;
}

SceneObject* SceneObject::FindByPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ != first) continue;
        if (slash == std::string_view::npos) return child.get();
        // Names need not be unique: for "a/b", a first child "a" without a "b" does not end the
        // search, and the next "a" is tried.
        if (SceneObject* found = child->FindByPath(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
    if (!engine_.CheckChange(newParent, "SetParent")) return;
    if (newParent == parent_) return;
    bool insideItself = false;
    for (const SceneObject* p = newParent; p && !insideItself; p = p->parent_) insideItself = p == this;
    SC_DEBUG_CHECK(!insideItself, "SetParent would put \"" + path() + "\" inside itself (under \"" + newParent->path() + "\")");
    if (insideItself) return;  // would make a cycle
    // Read under the old parent, so that the pose can be put back once the new one is in place.
    const glm::vec3 worldPosition = transform_.position();
    const glm::quat worldRotation = transform_.rotation();

    auto& from = parent_ ? parent_->children_ : engine_.roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership is taken out before the erase, which would otherwise destroy this object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    if (newParent) {
        persistent_ = false;  // a child lives and dies with its root
        newParent->children_.push_back(std::move(owned));
    } else {
        engine_.roots_.push_back(std::move(owned));
    }
    parent_ = newParent;
    transform_.ParentChanged();
    engine_.TreeChanged(*this);
    if (keepWorldPose) transform_.SetPositionAndRotation(worldPosition, worldRotation);
    engine_.RefreshHierarchy(*this);
}

std::size_t SceneObject::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : engine_.roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

void SceneObject::MoveToSiblingIndex(std::size_t index) {
    if (!engine_.CheckChange(this, "MoveToSiblingIndex")) return;
    auto& siblings = parent_ ? parent_->children_ : engine_.roots_;
    const std::size_t current = siblingIndex();
    // The index is the final place, counted after this object is taken out: in A, B, C, D, moving
    // A to 2 leaves B, C, D and inserts at 2, giving B, C, A, D. Too large an index means last.
    index = std::min(index, siblings.size() - 1);
    std::unique_ptr<SceneObject> owned = std::move(siblings[current]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    engine_.TreeChanged(*this);
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

}  // namespace engine
