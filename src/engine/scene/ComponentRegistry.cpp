#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Component.h"

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == field; });
    return it == fields.end() ? nullptr : &*it;
}

const MethodInfo* ComponentType::FindMethod(std::string_view method) const {
    auto it = std::find_if(methods.begin(), methods.end(), [&](const MethodInfo& m) { return m.name == method; });
    return it == methods.end() ? nullptr : &*it;
}

const Component& ComponentType::Prototype() const {
    // A detached instance, made once, only to answer "is this type also a T".
    if (!create) throw std::logic_error("component type \"" + name + "\" cannot be created");
    std::call_once(prototype_->once, [this] { prototype_->instance = create(); });
    return *prototype_->instance;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
    if (byName_.count(type.name) != 0) throw std::logic_error("component type \"" + type.name + "\" registered twice");
    auto owned = std::make_unique<ComponentType>(std::move(type));
    ComponentType& entry = *owned;
    byType_[entry.type] = &entry;
    byName_.emplace(entry.name, std::move(owned));
    return entry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> all;
    for (const auto& [name, type] : byName_) all.push_back(type.get());
    std::sort(all.begin(), all.end(), [](const ComponentType* a, const ComponentType* b) { return a->name < b->name; });
    return all;
}

}  // namespace engine
