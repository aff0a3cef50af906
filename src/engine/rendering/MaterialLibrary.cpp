/*
 * Keeps two layers: the assets as loaded or registered, and one mutable shared copy per name, made
 * on the first Get. Tinting changes the shared copy and leaves the asset intact, so dropping the
 * copies restores the original look. The mutex guards only the shared map.
 */
#include "engine/rendering/MaterialLibrary.h"

namespace engine {

MaterialLibrary::MaterialLibrary()
    : assets_("material", [](const ContentValue& value, const std::string&) { return Material::Read(value); }) {}

void MaterialLibrary::SetDirectory(std::filesystem::path directory) {
    assets_.SetDirectory(std::move(directory));
    ResetShared();
}

void MaterialLibrary::Register(const std::string& name, const Material& material) {
    auto asset = std::make_shared<Material>(material);
    asset->name = name;
    assets_.Register(name, std::move(asset));
    std::lock_guard lock(mutex_);
    // Erased after the asset is replaced, so the next Get copies the new one. Holders of the old
    // shared material keep it.
    shared_.erase(name);
}

std::string MaterialLibrary::Check(const std::string& name) {
    std::string error;
    return assets_.Find(name, error) ? std::string() : error;
}

std::shared_ptr<Material> MaterialLibrary::Get(const std::string& name, std::string& error) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = shared_.find(name); it != shared_.end()) return it->second;
    }
    const std::shared_ptr<const Material> asset = assets_.Find(name, error);
    if (!asset) return nullptr;
    auto material = std::make_shared<Material>(*asset);
    material->name = name;
    std::lock_guard lock(mutex_);
    // The lock was released during the lookup, so another caller may have added the name
    // meanwhile. emplace then keeps the first material, and both callers get the same one.
    return shared_.emplace(name, std::move(material)).first->second;
}

bool MaterialLibrary::IsShared(const std::shared_ptr<Material>& material) const {
    if (!material) return false;
    std::lock_guard lock(mutex_);
    const auto it = shared_.find(material->name);
    // The name alone is not enough: a copy can carry the same name, so the pointers must match
    // too.
    return it != shared_.end() && it->second == material;
}

void MaterialLibrary::ResetShared() {
    std::lock_guard lock(mutex_);
    shared_.clear();
}

void MaterialLibrary::Clear() {
    assets_.Clear();
    ResetShared();
}

}  // namespace engine
