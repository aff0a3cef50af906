#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_->engine().constructionDepth_ > 0) return;  // synced when construction ends
    object_->engine().Sync(*this);
}

std::string_view Component::typeName() const {
    if (const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*this))))
        return type->name;
    // Types not known to scene files show their C++ name.
    thread_local std::string demangled;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                std::free);
    demangled = status == 0 && name ? name.get() : typeid(*this).name();
    return demangled;
}

}  // namespace engine
