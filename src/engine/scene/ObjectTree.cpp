#include "engine/scene/ObjectTree.h"

#include "engine/core/Engine.h"
#include "engine/scene/FieldContext.h"

namespace engine {

namespace {

// Resolves the references of one field value to the objects just built.
class BuiltContext final : public FieldContext {
public:
    BuiltContext(const ObjectTree& tree, const std::vector<SceneObject*>& built) : tree_(tree), built_(built) {}
    void SetScope(std::uint32_t scope) { scope_ = scope; }

    bool HasObject(std::string_view id) const override { return tree_.Find(scope_, id).has_value(); }
    std::vector<std::string> ComponentTypesOf(std::string_view id) const override {
        std::vector<std::string> names;
        if (auto index = tree_.Find(scope_, id)) {
            for (const ComponentNode& c : tree_.nodes()[*index].components) names.push_back(c.type->name);
        }
        return names;
    }
    bool HasTemplate(std::string_view) const override { return true; }  // checked before building
    SceneObject* ResolveObject(std::string_view id) const override {
        auto index = tree_.Find(scope_, id);
        return index ? built_[*index] : nullptr;
    }

private:
    const ObjectTree& tree_;
    const std::vector<SceneObject*>& built_;
    std::uint32_t scope_ = 0;
};

}  // namespace

std::optional<std::uint32_t> ObjectTree::Find(std::string_view id) const {
    auto it = ids_.find(id);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint32_t> ObjectTree::Find(std::uint32_t scope, std::string_view id) const {
    if (scope == 0) return Find(id);
    std::string qualified = scopes_[scope];
    qualified += id;
    return Find(qualified);
}

std::vector<SceneObject*> ObjectTree::Build(Engine& engine, SceneObject* parent) const {
    Engine::ConstructionScope scope(engine);
    std::vector<SceneObject*> built(nodes_.size(), nullptr);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const ObjectNode& node = nodes_[i];
        SceneObject& object = engine.CreateObject(node.name, node.parent < 0 ? parent : built[node.parent]);
        object.SetTag(node.tag);
        object.transform().SetLocalPosition(node.position);
        object.transform().SetLocalRotation(node.rotation);
        object.transform().SetLocalScale(node.scale);
        if (!node.active) object.Activate(false);
        built[i] = &object;
    }
    // Every object exists before any field is read, so references forward and back resolve.
    std::vector<Component*> components;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        for (const ComponentNode& c : nodes_[i].components) {
            Component& component = built[i]->Add(c.type->create());
            if (!c.enabled) component.SetEnabled(false);
            components.push_back(&component);
        }
    }
    BuiltContext context(*this, built);
    std::size_t next = 0;
    for (const ObjectNode& node : nodes_) {
        for (const ComponentNode& c : node.components) {
            Component& component = *components[next++];
            for (const FieldValue& v : c.fields) {
                context.SetScope(v.scope);
                v.field->read(component, *v.value, context);
            }
        }
    }
    return built;
}

}  // namespace engine
