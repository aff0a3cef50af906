/*
 * Looks a template up among the stored ones first, then asks the provider; a loaded template is
 * stored for next time, a failed load is not.
 */
#include "engine/core/ObjectTemplate.h"

namespace engine {

std::shared_ptr<const ObjectTemplate> TemplateLibrary::Find(const std::string& name, std::string& error) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (provider_) {
        if (auto loaded = provider_(name, error)) {
            templates_[name] = loaded;
            return loaded;
        }
        return nullptr;
    }
    error = "no template named \"" + name + "\"";
    return nullptr;
}

}  // namespace engine
