/*
 * Turns a flat, checked object description into live engine objects and looks up nodes by id.
 * Build goes over the same node order in passes: it creates the objects, adds the components, then
 * sets the fields. The passes share index tables, so a node's index leads to its built object and
 * to its first component. A small read context uses those tables to turn references inside field
 * values into pointers.
 */
#include "engine/scene/ObjectTree.h"

#include "engine/core/Engine.h"
#include "engine/scene/FieldContext.h"

namespace engine {

namespace {

// The targets of the references the check remembered, among the objects just built.
class BuiltContext final : public FieldReadContext {
public:
    BuiltContext(const std::vector<SceneObject*>& built, const std::vector<std::uint32_t>& firstComponent,
                 const std::vector<Component*>& components, MediaCatalogs& media)
        : built_(built), firstComponent_(firstComponent), components_(components), media_(media) {}
    void SetNodeOffset(std::uint32_t offset) { offset_ = offset; }

    // A resolved node counts from the start of its own file's objects. With an offset of 5,
    // resolved node 2 is built_[7]; if firstComponent_[7] is 9, resolved component 1 is
    // components_[10].
    SceneObject* ObjectOf(const ContentValue& reference) const override { return built_[offset_ + reference.resolvedNode()]; }
    Component* ComponentOf(const ContentValue& reference) const override {
        return components_[firstComponent_[offset_ + reference.resolvedNode()] + reference.resolvedComponent()];
    }
    MediaCatalogs* media() const override { return &media_; }

private:
    // These refer to Build's local lists, so the context must not outlive that call.
    const std::vector<SceneObject*>& built_;
    const std::vector<std::uint32_t>& firstComponent_;
    const std::vector<Component*>& components_;
    MediaCatalogs& media_;
    std::uint32_t offset_ = 0;
};

}  // namespace

std::optional<std::uint32_t> ObjectTree::Find(std::string_view id) const { return ids_.Find(id); }

std::vector<SceneObject*> ObjectTree::Build(Engine& engine, SceneObject* parent) const {
    // Declared first, so it is destroyed last, after the field pass has finished.
    Engine::ConstructionScope scope(engine);
    // Each object gets room for its children and components at once.
    std::vector<std::uint32_t> children(nodes_.size(), 0);
    for (const ObjectNode& node : nodes_) {
        if (node.parent >= 0) ++children[static_cast<std::size_t>(node.parent)];
    }
    std::vector<SceneObject*> built(nodes_.size(), nullptr);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const ObjectNode& node = nodes_[i];
        // Parents come before children in the list, so built[node.parent] is already filled in.
        SceneObject& object = engine.CreateObject(node.name, node.parent < 0 ? parent : built[node.parent]);
        object.Reserve(children[i], node.componentCount);
        object.SetTag(node.tag);
        object.transform().SetLocalPosition(node.position);
        object.transform().SetLocalRotation(node.rotation);
        object.transform().SetLocalScale(node.scale);
        if (!node.active) object.Activate(false);
        built[i] = &object;
    }
    // Every object exists before any field is read, so references forward and back resolve.
    std::vector<Component*> components;
    std::vector<std::uint32_t> firstComponent(nodes_.size());
    components.reserve(components_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        firstComponent[i] = static_cast<std::uint32_t>(components.size());
        for (const ComponentNode& c : ComponentsOf(nodes_[i])) {
            Component& component = built[i]->Add(c.type->create());
            if (!c.enabled) component.SetEnabled(false);
            components.push_back(&component);
        }
    }
    BuiltContext context(built, firstComponent, components, engine.media());
    // Counts through components in the order the previous pass appended them, so both loops must
    // visit them alike.
    std::size_t next = 0;
    for (const ObjectNode& node : nodes_) {
        for (const ComponentNode& c : ComponentsOf(node)) {
            Component& component = *components[next++];
            for (const FieldValue& v : FieldsOf(c)) {
                // Values in one tree can come from different files, so the offset is set again for
                // each value.
                context.SetNodeOffset(v.nodeOffset);
                v.field->read(component, v.value, context);
            }
        }
    }
    return built;
}

}  // namespace engine
