#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    if (!object_) {  // not added to an object yet: it starts so
        enabled_ = enabled;
        return;
    }
    Engine& engine = object_->engine();
    if (!engine.CheckChange(object_, "SetEnabled")) return;
    enabled_ = enabled;
    if (engine.constructionDepth_ > 0) {
        engine.pendingSync_.emplace_back(*this);  // synced with the rest when construction ends
        return;
    }
    engine.Sync(*this);
}

namespace {

// Names by type: those the registry gives, and the C++ names of the others, demangled once
// and kept, so a view stays valid however many names are asked for. Loaders on worker
// threads ask too.
struct TypeNames {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::string> names;
};

TypeNames& typeNames() {
    static TypeNames all;
    return all;
}

}  // namespace

void Component::NameType(std::type_index type, std::string_view name) {
    TypeNames& all = typeNames();
    std::lock_guard lock(all.mutex);
    all.names.insert_or_assign(type, std::string(name));
}

std::string_view Component::typeName() const {
    TypeNames& all = typeNames();
    std::lock_guard lock(all.mutex);
    auto [it, added] = all.names.try_emplace(std::type_index(typeid(*this)));
    if (added) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                    std::free);
        it->second = status == 0 && name ? name.get() : typeid(*this).name();
    }
    return it->second;
}

}  // namespace engine
