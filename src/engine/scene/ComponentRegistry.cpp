/*
 * Keeps the component types and shared base blocks that registration blocks hand in, and answers
 * lookups by name or by C++ type. Add and AddBase store an entry and then settle it, which copies
 * in the fields and methods of its bases. An entry whose base has not arrived, or is itself
 * incomplete, waits and is settled again when that base completes, so registration order does not
 * matter. Until then lookups still find the entry, but without the missing base's fields.
 */
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Component.h"

namespace engine {

// The pointer goes into the fields vector, so a later TakeBase on this type can invalidate it.
// Null when no field has the name.
const FieldInfo* ComponentType::FindField(std::string_view field) const {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == field; });
    return it == fields.end() ? nullptr : &*it;
}

const MethodInfo* ComponentType::FindMethod(std::string_view method) const {
    auto it = std::find_if(methods.begin(), methods.end(), [&](const MethodInfo& m) { return m.name == method; });
    return it == methods.end() ? nullptr : &*it;
}

const Component& ComponentType::MadePrototype() const {
    // A detached instance, made once, only to answer "is this type also a T".
    if (!create) throw std::logic_error("component type \"" + name + "\" cannot be created");
    // If create throws, call_once leaves the flag unset and the next caller tries again.
    std::call_once(prototype_->once, [this] { prototype_->instance = create(); });
    return *prototype_->instance;
}

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on first use, because registration blocks run during static initialization, in no
    // fixed order across source files.
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
    if (byName_.count(type.name) != 0) throw std::logic_error("component type \"" + type.name + "\" registered twice");
    // On the heap so that the address stays fixed: byType_ and waiting_ keep raw pointers to the
    // entry.
    auto owned = std::make_unique<ComponentType>(std::move(type));
    ComponentType& entry = *owned;
    byType_[entry.type] = &entry;
    Component::NameType(entry.type, entry.name);
    byName_.emplace(entry.name, std::move(owned));
    Settle(entry);
    return entry;
}

void ComponentRegistry::AddBase(ComponentType base) {
    if (bases_.count(base.type) != 0) throw std::logic_error("base block \"" + base.name + "\" registered twice");
    auto owned = std::make_unique<ComponentType>(std::move(base));
    ComponentType& entry = *owned;
    bases_.emplace(entry.type, std::move(owned));
    Settle(entry);
}

bool ComponentRegistry::Waiting(const ComponentType& type) const {
    return std::find(waiting_.begin(), waiting_.end(), &type) != waiting_.end();
}

// Takes every base block that is complete; waits for the rest. A base that becomes
// complete here completes those waiting for it in turn.
void ComponentRegistry::Settle(ComponentType& type) {
    std::vector<std::type_index> missing;
    for (const std::type_index base : type.bases) {
        const ComponentType* block = BlockOf(base);
        // A waiting base still lacks inherited fields, and taking it now would copy an incomplete
        // set.
        if (!block || Waiting(*block)) {
            missing.push_back(base);
        } else {
            TakeBase(type, *block);
        }
    }
    // Bases already taken are dropped, since taking one again on a later pass would throw on its
    // first repeated name.
    type.bases = std::move(missing);
    if (!type.bases.empty()) {
        if (!Waiting(type)) waiting_.push_back(&type);
        return;
    }
    std::erase(waiting_, &type);
    // Complete: whoever waited for it may now take it.
    const std::vector<ComponentType*> waiters = waiting_;
    // Goes over a copy because the nested Settle erases from waiting_. If Text arrives before its
    // base Graphic, it waits here until AddBase settles Graphic, then takes Graphic's fields.
    for (ComponentType* waiter : waiters) {
        if (std::find(waiter->bases.begin(), waiter->bases.end(), type.type) != waiter->bases.end()) Settle(*waiter);
    }
}

void ComponentRegistry::TakeBase(ComponentType& type, const ComponentType& base) {
    std::vector<FieldInfo> fields = base.fields;
    for (FieldInfo& f : fields) {
        // Members that came down a chain keep the name of the base that first declared them.
        if (f.from.empty()) f.from = base.name;
        if (type.FindField(f.name))
            throw std::logic_error(type.name + " registers field \"" + f.name + "\" of " + base.name + " again");
    }
    std::vector<MethodInfo> methods = base.methods;
    for (MethodInfo& m : methods) {
        if (m.from.empty()) m.from = base.name;
        if (type.FindMethod(m.name))
            throw std::logic_error(type.name + " registers method \"" + m.name + "\" of " + base.name + " again");
    }
    // A base's fields come first, as its members do in the object.
    type.fields.insert(type.fields.begin(), std::make_move_iterator(fields.begin()), std::make_move_iterator(fields.end()));
    type.methods.insert(type.methods.begin(), std::make_move_iterator(methods.begin()), std::make_move_iterator(methods.end()));
}

// A base block wins over a component type registered for the same class.
const ComponentType* ComponentRegistry::BlockOf(std::type_index type) const {
    const auto base = bases_.find(type);
    return base != bases_.end() ? base->second.get() : Find(type);
}

std::string ComponentRegistry::NameOf(std::type_index type) const {
    const ComponentType* block = BlockOf(type);
    return block ? block->name : std::string();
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
