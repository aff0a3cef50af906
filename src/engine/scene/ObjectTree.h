#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/content/ContentDocument.h"
#include "engine/scene/IdIndex.h"

namespace engine {

class Engine;
class SceneObject;

// One field value to set on a built component. The value lives in a parsed document that
// the tree keeps alive. Its references were resolved to objects of the tree of the file it
// was written in; `nodeOffset` is where that file's objects start in this tree (a
// template's, once embedded).
struct FieldValue {
    const FieldInfo* field;
    ContentValue value;
    std::uint32_t nodeOffset;
};

// A component of a node: its type and where its field values sit in the tree.
struct ComponentNode {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::uint32_t firstField = 0;
    std::uint32_t fieldCount = 0;  // in the type's registration order, one per field
};

struct ObjectNode {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1, 1, 1};
    std::int32_t parent = -1;  // node index; -1 for a root
    std::uint32_t depth = 1;   // a root is at depth 1
    std::uint32_t firstComponent = 0;
    std::uint32_t componentCount = 0;
};

// The checked, immutable description of a scene or template: every object with templates
// already expanded, parents before children, and every field value known to be valid.
// Building it cannot fail, so a scene is either built whole or not at all. Safe to share
// between threads; only Build touches an engine.
class ObjectTree {
public:
    const std::vector<ObjectNode>& nodes() const { return nodes_; }
    std::span<const ComponentNode> ComponentsOf(const ObjectNode& node) const {
        return {components_.data() + node.firstComponent, node.componentCount};
    }
    std::span<const FieldValue> FieldsOf(const ComponentNode& component) const {
        return {fields_.data() + component.firstField, component.fieldCount};
    }
    std::size_t size() const { return nodes_.size(); }
    std::uint32_t maxDepth() const { return maxDepth_; }
    // The node of an id as written in this file ("player", or "bot.muzzle" inside the
    // instance "bot").
    std::optional<std::uint32_t> Find(std::string_view id) const;

    // Builds every object inside a construction scope, so OnCreate and OnActivate run once the
    // whole tree exists with its fields set, as for a tree built in code. Roots go under
    // `parent` (null: scene roots). Returns the built objects by node index.
    std::vector<SceneObject*> Build(Engine& engine, SceneObject* parent) const;

private:
    friend class ContentParser;

    // Every node's components and every component's field values sit in one list each, a
    // node's (a component's) together, so a large scene is three allocations, not thousands.
    std::vector<ObjectNode> nodes_;
    std::vector<ComponentNode> components_;
    std::vector<FieldValue> fields_;
    IdIndex ids_;
    std::vector<std::shared_ptr<const ContentDocument>> documents_;  // where the values live
    std::uint32_t maxDepth_ = 0;
};

}  // namespace engine
