#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldContext.h"

namespace engine {

class Component;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Color,
    Enum,
    Array,
    ObjectRef,
    ComponentRef,
    TemplateRef,
    AudioClip,
    Event,
    Asset  // a named content asset: a material, an animator controller
};

// The argument a bound method gets: none, or a fixed int, float, string or bool.
using MethodArg = std::variant<std::monostate, int, float, std::string, bool>;
enum class ArgKind { None, Int, Float, String, Bool };

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::string detail;  // what the value must be, for error messages ("one of: A, B", "a Text")
    std::string unit;    // "m", "s", "reference px": what a number means, where it says more than the name
    std::string from;    // the base class block that registered it, for one inherited; else empty
    // An empty string when the value is acceptable, else the problem. A reference found
    // valid is remembered through the context, for `read`.
    std::function<std::string(const ContentValue&, FieldCheckContext&)> check;
    // Only for values that passed the check.
    std::function<void(Component&, const ContentValue&, const FieldReadContext&)> read;
    std::function<nlohmann::json(const Component&, const FieldWriteContext&)> write;
};

struct MethodInfo {
    std::string name;
    ArgKind arg;
    std::function<void(Component&, const MethodArg&)> call;
    std::string from;  // as for fields
};

// A component type known to scene files: its name, how to make one, its fields and the
// methods that buttons, toggles and scene events may call.
class ComponentType {
public:
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;  // a base class block's first, then the type's own
    std::vector<MethodInfo> methods;
    std::vector<std::type_index> bases;  // base class blocks whose fields and methods it takes

    // A detached instance, for what a field holds before a file sets it; null for a type
    // that cannot be created.
    const Component* Prototype() const { return create ? &MadePrototype() : nullptr; }

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    // Whether a component of this type is also a T (a subclass counts).
    template <typename T>
    bool IsA() const {
        return dynamic_cast<const T*>(&MadePrototype()) != nullptr;
    }

private:
    // Made on first use; loaders ask from worker threads, so it is made exactly once.
    struct PrototypeSlot {
        std::once_flag once;
        std::shared_ptr<Component> instance;  // shared: Component is incomplete here
    };
    const Component& MadePrototype() const;
    std::shared_ptr<PrototypeSlot> prototype_ = std::make_shared<PrototypeSlot>();
};

// Every component type a scene file may name, registered once next to its class. Filled
// during static initialisation and only read afterwards, so loaders on worker threads may
// read it without locks.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    ComponentType& Add(ComponentType type);
    // A base class's block: fields and methods that the types naming it in `bases` take, as
    // if each had registered them. Files cannot name a base. A registered component type
    // may be named in `bases` as well.
    void AddBase(ComponentType base);
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    // The name of a registered type or base ("Graphic"), for messages; empty when unknown.
    std::string NameOf(std::type_index type) const;
    std::vector<const ComponentType*> All() const;  // by name

private:
    // Blocks register in whatever order static initialisation runs them: a type takes a
    // base's block once both are in, and the base's own bases are in its block.
    const ComponentType* BlockOf(std::type_index type) const;
    void TakeBase(ComponentType& type, const ComponentType& base);
    void Settle(ComponentType& type);
    bool Waiting(const ComponentType& type) const;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::unique_ptr<ComponentType>, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> bases_;
    std::vector<ComponentType*> waiting_;  // types and bases with a base block still to come
};

}  // namespace engine
