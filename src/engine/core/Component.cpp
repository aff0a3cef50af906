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
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine& engine = object_->engine();
    if (engine.constructionDepth_ > 0) {
        engine.pendingSync_.emplace_back(*this);  // synced with the rest when construction ends
        return;
    }
    engine.Sync(*this);
}

std::string_view Component::typeName() const {
    if (const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*this)))) return type->name;
    // Types not known to scene files show their C++ name, demangled once and kept, so the
    // view stays valid however many names are asked for.
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> names;
    std::lock_guard lock(mutex);
    auto [it, added] = names.try_emplace(std::type_index(typeid(*this)));
    if (added) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                    std::free);
        it->second = status == 0 && name ? name.get() : typeid(*this).name();
    }
    return it->second;
}

}  // namespace engine
