/*
 * Checks how the component registry merges the fields and methods of base blocks into the types
 * built on them. Some tests read the shared instance, filled by the engine and the support types;
 * others fill a registry of their own with blocks made by Block. FieldsOf turns a type's field
 * list into strings, so order and origin are compared together.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SupportSceneTypes.h"

namespace {

using engine::ComponentRegistry;
using engine::ComponentType;

// An inherited field reads like "note < SceneTestProbe"; a field whose from is empty is the type's
// own and shows its name alone.
std::vector<std::string> FieldsOf(const ComponentType& type) {
    std::vector<std::string> names;
    for (const auto& f : type.fields) names.push_back(f.name + (f.from.empty() ? "" : " < " + f.from));
    return names;
}

ComponentType Block(const std::string& name, std::type_index type, std::vector<std::string> fields,
                    std::vector<std::type_index> bases = {}) {
    ComponentType block;
    block.name = name;
    block.type = type;
    // The kind is the same for each field, as these tests look only at names and origins.
    for (auto& f : fields) block.fields.push_back({std::move(f), engine::FieldKind::Int});
    block.bases = std::move(bases);
    return block;
}

// Empty types that serve only to give each block a distinct typeid.
struct A {};
struct B {};
struct C {};

TEST(ComponentRegistry, InheritedBlocksComeFirstAndNameTheirBase) {
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    // A base block (Collider) and a registered type (SceneTestProbe) used as one.
    EXPECT_EQ(FieldsOf(*registry.Find("BoxCollider")),
              (std::vector<std::string>{"trigger < Collider", "onlyTag < Collider", "center < Collider", "size"}));
    EXPECT_EQ(FieldsOf(*registry.Find("SceneTestLoudProbe")),
              (std::vector<std::string>{"note < SceneTestProbe", "partner < SceneTestProbe", "volume"}));
    // Methods keep their origin as well: Say is found through the derived type but still names its
    // base.
    EXPECT_EQ(registry.Find("SceneTestLoudProbe")->FindMethod("Say")->from, "SceneTestProbe");
    EXPECT_EQ(registry.Find("Collider"), nullptr) << "a base block is not a type files may name";
    EXPECT_EQ(registry.NameOf(typeid(engine::Collider)), "Collider");
}

TEST(ComponentRegistry, BlocksSettleInAnyOrderOfRegistration) {
    // C takes B, which takes A; registered leaf first, as static initialisation may run them.
    ComponentRegistry registry;
    // C names a base the registry has not met yet; that is accepted, and C shows just its own
    // field until the chain is whole.
    registry.Add(Block("C", typeid(C), {"c"}, {typeid(B)}));
    registry.AddBase(Block("B", typeid(B), {"b"}, {typeid(A)}));
    EXPECT_EQ(FieldsOf(*registry.Find("C")), (std::vector<std::string>{"c"})) << "B is not complete yet";
    // Adding A completes B and through it C, with the furthest base's fields first.
    registry.AddBase(Block("A", typeid(A), {"a"}));
    EXPECT_EQ(FieldsOf(*registry.Find("C")), (std::vector<std::string>{"a < A", "b < B", "c"}));
}

TEST(ComponentRegistry, AFieldRegisteredAgainBesideItsBaseIsRefused) {
    ComponentRegistry registry;
    registry.AddBase(Block("A", typeid(A), {"shared"}));
    EXPECT_THROW(registry.Add(Block("B", typeid(B), {"shared"}, {typeid(A)})), std::logic_error);
    // Registering the same base block again is refused too, even with no fields that could clash.
    EXPECT_THROW(registry.AddBase(Block("A", typeid(A), {})), std::logic_error);
}

}  // namespace
